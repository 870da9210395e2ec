/*
 * Chains the four lists of the report by subject: a type loads its courses, a course its sections,
 * a section its evaluations with their files and final flags, and an evaluation connects
 * conPublicacion. Each load chooses its first entry, which runs the next handler, so Cargar alone
 * runs down to a connected evaluation. It also keeps the recovery box in step with the section and
 * the evaluation.
 */
#include "CascadaMaterias.h"

#include "ListasUsuario.h"

#include "com/ComError.h"
#include "db/Database.h"

#include <QCoreApplication>

namespace informes::materias {

CascadaMaterias::CascadaMaterias(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel,
                                 plat::db::Connection& conPublicacion, const plat::db::Connection& conInformes)
    : CascadaInforme(conBrumel, idUsuarioBrumel, conPublicacion, conInformes, SinEleccion::Ignorar)
{
}

void CascadaMaterias::Cargar()
{
    plat::db::Recordset rs = TiposEnsenanzaUsuario(m_conBrumel, m_usuario);
    // Keeps the window responsive between running the query and reading its rows.
    QCoreApplication::processEvents();
    CargarCombo(tipos, rs, QStringLiteral("Nombre"), QStringLiteral("IDTipoEnsenanza"));
}

void CascadaMaterias::TipoClick()
{
    cursos.Vaciar();
    secciones.Vaciar();
    evaluaciones.Vaciar();
    plat::db::Recordset rs = CursosUsuario(m_conBrumel, m_usuario, tipos.Dato());
    QCoreApplication::processEvents();
    CargarCombo(cursos, rs, QStringLiteral("Descripcion"), QStringLiteral("IDCurso"));
}

void CascadaMaterias::CursoClick()
{
    secciones.Vaciar();
    evaluaciones.Vaciar();
    plat::db::Recordset rs = SeccionesUsuario(m_conBrumel, m_usuario, tipos.Dato(), cursos.Dato());
    QCoreApplication::processEvents();
    CargarCombo(secciones, rs, QStringLiteral("Descripcion"), QStringLiteral("IDSeccion"));
}

void CascadaMaterias::SeccionClick()
{
    evaluaciones.Vaciar();
    FiltroEvaluaciones filtro = Filtro();
    filtro.ordinariasPrimero = true;
    plat::db::Recordset rs = EvaluacionesSeccion(m_conBrumel, filtro);
    // The map is loaded before the list because choosing the list's first entry connects through
    // the map at once.
    m_mapa.Cargar(rs);
    CargarComboEvaluaciones(rs);

    // Whether the section follows up recovery grades, in the publication of
    // its first evaluation; a section that publication lacks does not.
    m_seguimiento = SeccionConSeguimiento();
    QCoreApplication::processEvents();
    if (m_seguimiento)
        MostrarRecuperacion(evaluaciones.Dato());
    else
        OcultarRecuperacion();
}

void CascadaMaterias::EvaluacionClick()
{
    ConectarEvaluacion();
    // While SeccionClick fills the list, this still holds the previous section's flag;
    // SeccionClick sets the box again afterwards.
    if (m_seguimiento)
        MostrarRecuperacion(evaluaciones.Dato());
}

void CascadaMaterias::CargarCombo(ListaDatos& lista, plat::db::Recordset& rs, const QString& texto,
                                  const QString& clave)
{
    lista.Vaciar();
    // An empty result leaves the list with nothing chosen and leaves the lists below as the caller
    // emptied them.
    if (rs.recordCount() == 0)
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        lista.Anadir(rs.value(texto).toString(), rs.int32(clave));
        QCoreApplication::processEvents();
    }
    // Choosing the first entry runs the list's handler, which carries the cascade on.
    Elegir(lista, 0);
}

void CascadaMaterias::CargarComboEvaluaciones(plat::db::Recordset& rs)
{
    evaluaciones.Vaciar();
    if (rs.recordCount() == 0)
        return;
    m_finales.clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint32 id = rs.int32(QStringLiteral("IDNumEvaluacion"));
        evaluaciones.Anadir(rs.value(QStringLiteral("Evaluacion")).toString(), id);
        m_finales.insert(id, rs.int32(QStringLiteral("Final")) != 0);
        QCoreApplication::processEvents();
    }
    Elegir(evaluaciones, 0);
}

void CascadaMaterias::MostrarRecuperacion(qint32 evaluacion)
{
    const auto it = m_finales.constFind(evaluacion);
    // Only the evaluations of the current section are known here; any other id raises an error.
    if (it == m_finales.constEnd())
        throw plat::com::ComError(plat::com::ErrInvalidCall, QStringLiteral("evaluación %1").arg(evaluacion));
    // A final evaluation hides and clears the box; an ordinary one shows it and keeps the
    // teacher's mark.
    if (*it)
        OcultarRecuperacion();
    else
        recuperacionVisible = true;
}

void CascadaMaterias::OcultarRecuperacion()
{
    recuperacionVisible = false;
    recuperacion = false;
}

bool CascadaMaterias::EsFinal(qint32 evaluacion) const
{
    // Only an evaluation listed as ordinary is one.
    const auto it = m_finales.constFind(evaluacion);
    return it == m_finales.constEnd() || *it;
}

EleccionMaterias CascadaMaterias::Eleccion() const
{
    // The course is not tested, since the report needs only the type, the section and the
    // evaluation.
    if (!tipos.HayEleccion() || !secciones.HayEleccion() || !evaluaciones.HayEleccion())
        throw plat::com::ComError(plat::com::ErrInvalidCall, QStringLiteral("elección"));
    EleccionMaterias e;
    e.tipoEnsenanza = tipos.Dato();
    e.seccion = secciones.Dato();
    e.evaluacion = evaluaciones.Dato();
    e.final = EsFinal(e.evaluacion);
    // A mark set while the box is hidden never counts.
    e.soloSuspensos = recuperacionVisible && recuperacion;
    return e;
}

} // namespace informes::materias
