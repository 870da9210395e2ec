/*
 * Turns any exception from a wizard handler into a number and a text, and shows them in the error
 * box. Atrapar ties these steps together around a handler and its restore step.
 */
#include "ErroresAsistente.h"
#include "TextosInforme.h"

#include "com/ComError.h"
#include "db/Database.h"
#include "report/ReportError.h"
#include "system/Messages.h"

namespace informes {

InfoError ErrorActual()
{
    try {
        // Rethrows the exception being handled so that each catch can read its own type. Called
        // with no exception active, this ends the program through std::terminate.
        throw;
    } catch (const plat::db::DbError& e) {
        return {e.number(), e.description()};
    } catch (const plat::com::ComError& e) {
        return {e.number(), e.description()};
    } catch (const plat::report::ReportError& e) {
        return {int(e.code()), e.reason()};
    } catch (const std::exception& e) {
        return {SinNumero, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {SinNumero, QStringLiteral("Error desconocido")};
    }
}

void MostrarErrorAsistente(const InfoError& error, TextosError textos)
{
    plat::sys::beep();
    plat::sys::msgBox(TextoRecurso(textos.error) + plat::sys::errorNumberText(error.numero)
                          + TextoRecurso(textos.separador) + error.descripcion,
                      plat::sys::Critical, TextoRecurso(100));
}

bool Atrapar(const std::function<void()>& manejador, const std::function<void()>& restaurar, TextosError textos)
{
    InfoError error;
    try {
        manejador();
        return true;
    } catch (...) {
        error = ErrorActual();
    }
    // restaurar runs before the box, so the window is already back in order when the teacher sees
    // the error.
    if (restaurar) {
        try {
            restaurar();
        } catch (...) {
            // The error that stopped the handler is the one to report.
        }
    }
    MostrarErrorAsistente(error, textos);
    return false;
}

} // namespace informes
