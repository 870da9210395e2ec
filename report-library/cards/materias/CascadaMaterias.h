#pragma once
// The lists of the wizard of the report by subject and what choosing in
// them does, apart from the window: teaching type, course, section and
// evaluation, and the recovery box. Choosing an entry by program runs that
// list's step at once, as the teacher's choice does, so one choice runs
// down the cascade; the last step connects conPublicacion to the file of
// the evaluation chosen. The window shows this state after every step.

#include "EleccionMaterias.h"

#include "comun/CascadaInforme.h"

#include <QHash>

namespace plat::db {
class Recordset;
} // namespace plat::db

namespace informes::materias {

class CascadaMaterias : public CascadaInforme {
public:
    CascadaMaterias(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel, plat::db::Connection& conPublicacion,
                    const plat::db::Connection& conInformes);

    // The window's load: the user's teaching types, the first one chosen.
    void Cargar();

    // The teacher's choice besides those of the four lists.
    void MarcarRecuperacion(bool marcada) { recuperacion = marcada; }

    // The report can run once an evaluation is chosen and conPublicacion is
    // open on its file.
    bool InformePosible() const { return PublicacionElegida(); }
    // The choice as the report reads it (order and teacher apart); ComError
    // 5 when no evaluation is chosen.
    EleccionMaterias Eleccion() const;

    // "Recuperación solo suspensos" shows only for an ordinary evaluation of
    // a section that follows up recovery grades; hiding it clears it.
    bool recuperacionVisible = false;
    bool recuperacion = false;

private:
    void TipoClick() override;
    void CursoClick() override;
    void SeccionClick() override;
    void EvaluacionClick() override;
    void CargarCombo(ListaDatos& lista, plat::db::Recordset& rs, const QString& texto, const QString& clave);
    void CargarComboEvaluaciones(plat::db::Recordset& rs);
    void MostrarRecuperacion(qint32 evaluacion);
    void OcultarRecuperacion();
    bool EsFinal(qint32 evaluacion) const;

    QHash<qint32, bool> m_finales;     // each evaluation of the section: a final one
    bool m_seguimiento = false;        // the section follows up recovery grades
};

} // namespace informes::materias
