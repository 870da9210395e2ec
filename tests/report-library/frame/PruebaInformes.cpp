/*
 * Returns the number of the DbError or ComError a call throws, or 0 when it throws nothing.
 */
#include "PruebaInformes.h"

#include "com/ComError.h"

int numeroDeError(const std::function<void()>& llamada)
{
    try {
        llamada();
    } catch (const plat::db::DbError& e) {
        return e.number();
    } catch (const plat::com::ComError& e) {
        return e.number();
    }
    return 0;
}
