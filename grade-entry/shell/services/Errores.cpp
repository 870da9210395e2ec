/*
 * Turns the exception being handled into a number and a description, formats them as the error-box
 * text, and shows that box. MostrarErrorActual chains these steps from inside a catch.
 */
#include "Errores.h"
#include "Textos.h"

#include "com/ComError.h"
#include "db/Database.h"
#include "system/Messages.h"

namespace brumel {

InfoError errorActual()
{
    try {
        // Rethrows the current exception so the clauses below sort it by type. ErrorPrograma
        // derives from std::runtime_error, so it must be caught before std::exception to keep its
        // own number.
        throw;
    } catch (const ErrorPrograma& e) {
        return {e.numero(), e.descripcion()};
    } catch (const plat::db::DbError& e) {
        return {e.number(), e.description()};
    } catch (const plat::com::ComError& e) {
        return {e.number(), e.description()};
    } catch (const std::exception& e) {
        return {SinNumero, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {SinNumero, QStringLiteral("Error desconocido")};
    }
}

QString TextoError(const InfoError& error)
{
    return Texto(500) + plat::sys::errorNumberText(error.numero) + QStringLiteral(": ") + error.descripcion;
}

void MostrarError(const InfoError& error)
{
    plat::sys::beep();
    plat::sys::msgBox(TextoError(error), plat::sys::Critical, Texto(100));
}

void MostrarErrorActual() { MostrarError(errorActual()); }

} // namespace brumel
