#pragma once
// The error box of the report wizards and their builders: a beep, then
// "Error <number>:<description>" with the critical icon and the title
// "Aplicación Brumel".

#include <QString>

namespace informes {

struct InfoErrorInforme {
    int numero = 0;
    QString descripcion;
};

// Number and description of the exception being handled; call inside a catch.
InfoErrorInforme ErrorInformeActual();

void MostrarErrorInforme(const InfoErrorInforme& error);
// Shows the exception being handled; call inside a catch.
void MostrarErrorInformeActual();

} // namespace informes
