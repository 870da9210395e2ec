#include "Errores.h"
#include "Textos.h"

#include "com/ComError.h"
#include "db/Database.h"
#include "system/Messages.h"

namespace brumel {

InfoError errorActual()
{
    try {
        throw;
    } catch (const ErrorPrograma& e) {
        return {e.numero(), e.descripcion()};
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

void MostrarError(const InfoError& error)
{
    plat::sys::beep();
    plat::sys::msgBox(Texto(500) + QLatin1Char(' ') + QString::number(error.numero) + QStringLiteral(": ")
                          + error.descripcion,
                      plat::sys::Critical, Texto(100));
}

void MostrarErrorActual() { MostrarError(errorActual()); }

} // namespace brumel
