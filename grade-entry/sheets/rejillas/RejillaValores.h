#pragma once
// The values grid of the tutor's page: one row per value (attitude item) of
// the pupil shown, with its grade and its attitude, each offered from the
// value grades of the teaching type that no teacher has to himself.
//
// Columns: 0 the value's name; 1 and 2 the value grade kinds of Orden 1
// and 2, shown when the publication has them; 3, hidden, the value's id.
// In recovery entry columns 1 and 2 show and edit the recovery grades.

#include "RejillaOrdinaria.h"
#include "cAlumno.h"

namespace brumel {

class RejillaValores : public RejillaOrdinaria {
public:
    static constexpr int Columnas = 4;
    static constexpr int ColumnaValor = 3;

    RejillaValores(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion, const EleccionNotas& eleccion,
                   const EstadoHoja& estado, const QWidget& ventana);

    // The grid as the sheet opens: three columns with the headings of the
    // string table.
    void Configurar();

    void Llenar(const cAlumno& alumno);
    void EntrarCelda(const cAlumno& alumno);
    void DespuesEditar(cAlumno& alumno);
};

} // namespace brumel
