/*
 * Turns the exception being handled into a number and a description, and shows them in the error
 * box.
 */
#include "ErrorResumen.h"

#include "TextosInforme.h"

#include "com/ComError.h"
#include "db/Database.h"
#include "system/Messages.h"

namespace informes {

InfoErrorInforme ErrorInformeActual()
{
    try {
        // Rethrowing needs an active exception, and called outside a catch this ends the program.
        // Kinds without a number of their own get -1.
        throw;
    } catch (const plat::db::DbError& e) {
        return {e.number(), e.description()};
    } catch (const plat::com::ComError& e) {
        return {e.number(), e.description()};
    } catch (const std::exception& e) {
        return {-1, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {-1, QStringLiteral("Error desconocido")};
    }
}

void MostrarErrorInforme(const InfoErrorInforme& error)
{
    plat::sys::beep();
    // The text is resource 503, a space, the number, resource 419 and then the description.
    plat::sys::msgBox(TextoRecurso(503) + QLatin1Char(' ') + QString::number(error.numero) + TextoRecurso(419)
                          + error.descripcion,
                      plat::sys::Critical, TextoRecurso(100));
}

void MostrarErrorInformeActual() { MostrarErrorInforme(ErrorInformeActual()); }

} // namespace informes
