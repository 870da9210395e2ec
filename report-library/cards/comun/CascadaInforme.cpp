/*
 * Holds the choosing that both wizards share. Elegir records a list's choice and then calls the
 * handler of whichever list it was given. The helpers turn the choices into the evaluations
 * filter, the connection to the chosen evaluation's file and the section's follow-up flag, which
 * is read from that file.
 */
#include "CascadaInforme.h"

#include "db/Database.h"

namespace informes {

// Only references to the three connections are kept, so they must outlive the cascade.
CascadaInforme::CascadaInforme(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel,
                               plat::db::Connection& conPublicacion, const plat::db::Connection& conInformes,
                               SinEleccion sinEleccion)
    : m_conBrumel(conBrumel), m_usuario(idUsuarioBrumel), m_conPublicacion(conPublicacion),
      m_conInformes(conInformes), m_sinEleccion(sinEleccion)
{
}

void CascadaInforme::Elegir(ListaDatos& lista, int indice)
{
    lista.Elegir(indice);
    // With Ignorar, choosing -1 (or an index outside the list) runs no handler, so the lists below
    // keep what they held.
    if (!lista.HayEleccion() && m_sinEleccion == SinEleccion::Ignorar)
        return;
    // Each list is told apart by its address, so any other list a wizard passes in reaches
    // OtraListaClick.
    if (&lista == &tipos)
        TipoClick();
    else if (&lista == &cursos)
        CursoClick();
    else if (&lista == &secciones)
        SeccionClick();
    else if (&lista == &evaluaciones)
        EvaluacionClick();
    else
        OtraListaClick(lista);
}

bool CascadaInforme::PublicacionElegida() const
{
    // HayEleccion is tested first because Dato with nothing chosen would read index -1. Comparing
    // dataSource with the mapped path means a connection still open on another evaluation's file
    // counts as not chosen.
    return evaluaciones.HayEleccion() && m_mapa.Contiene(evaluaciones.Dato()) && m_conPublicacion.isOpen()
           && m_conPublicacion.dataSource() == m_mapa.Ruta(evaluaciones.Dato());
}

FiltroEvaluaciones CascadaInforme::Filtro() const
{
    FiltroEvaluaciones filtro;
    filtro.idUsuarioBrumel = m_usuario;
    filtro.idTipoEnsenanza = tipos.HayEleccion() ? tipos.Dato() : 0;
    filtro.idCurso = cursos.HayEleccion() ? cursos.Dato() : 0;
    filtro.idSeccion = secciones.Dato();
    return filtro;
}

void CascadaInforme::ConectarEvaluacion()
{
    ConectarPublicacion(m_conPublicacion, m_conInformes, m_mapa.Ruta(evaluaciones.Dato()));
}

bool CascadaInforme::SeccionConSeguimiento() const
{
    if (!secciones.HayEleccion() || !PublicacionElegida())
        return false;
    plat::db::Recordset rs = m_conPublicacion.execute(
        QStringLiteral("SELECT Seccion.IDSeccion, Seccion.Seguimiento FROM Seccion WHERE IDSeccion=?"),
        {secciones.Dato()});
    // A section with no row in the publication counts as having no follow-up.
    return !rs.eof() && rs.int32(QStringLiteral("SEGUIMIENTO")) != 0;
}

} // namespace informes
