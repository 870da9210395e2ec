#pragma once
// The values grid of the tutor's page: one row per value (attitude item) of
// the pupil shown, with its grade and its attitude, each offered from the
// value grades of the teaching type that no teacher has to himself.
//
// Columns: 0 the value's name; 1 and 2 the value grade kinds of Orden 1
// and 2, shown when the publication has them; 3, hidden, the value's id.
// In recovery entry columns 1 and 2 show and edit the recovery grades.

#include "AnchosRejilla.h"
#include "EleccionNotas.h"
#include "EstadoHoja.h"
#include "cAlumno.h"

#include <QString>
#include <algorithm>

class QWidget;

namespace plat::db {
class Connection;
}
namespace plat::grid {
class GradeGrid;
}

namespace brumel {

class RejillaValores {
public:
    static constexpr int Columnas = 4;
    static constexpr int ColumnaValor = 3;
    static constexpr int AnchoDiseno = 2000; // twips

    RejillaValores(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion, const EleccionNotas& eleccion,
                   const EstadoHoja& estado, const QWidget& ventana);

    // The grid as the sheet opens: three columns with the headings of the
    // string table.
    void Configurar();
    void setAnchoNombres(int twips) { m_anchoNombres = std::max(twips, int(AnchoDiseno)); }

    void Llenar(const cAlumno& alumno);
    void EntrarCelda(const cAlumno& alumno);
    void DespuesEditar(cAlumno& alumno);
    void PerderFoco() { m_anchos.Restaurar(); }

private:
    plat::grid::GradeGrid& m_rejilla;
    plat::db::Connection& m_conexion;
    const EleccionNotas m_eleccion;
    const EstadoHoja& m_estado;
    const QWidget& m_ventana;
    AnchosRejilla m_anchos;
    QString m_cabeceraValores;
    QString m_cabeceraNota;
    QString m_cabeceraActitud;
    int m_anchoNombres = AnchoDiseno;
};

} // namespace brumel
