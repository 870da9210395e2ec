/*
 * Loads the grades of a pending-subject sheet. LeerPendientes first fills the collection with the
 * section's pupils, then CargaPendientes::CargarNotas builds one LectorFilasPublicacion over all
 * their ids and passes each subject row to CargarValor or CargarMateria. The reader lives on the
 * stack of CargarNotas, and m_lector points to it only during that call, so the two helpers work
 * only from inside its loop. Each row is loaded inside lector.Omitible, and the helpers throw
 * FilaAusente where the publication lacks what the row needs. The damage count is copied from the
 * reader at the end.
 */
#include "CargaPendientes.h"

#include "AlumnosSeccion.h"
#include "BdPublicacion.h"
#include "NotasPermitidas.h"

#include <cstring>
#include <memory>
#include <vector>

namespace brumel {

// The sheet counts as final when its grade table has the same text as
// FilasPendientesFinales.notas. strcmp compares the characters, so an equal copy of the name
// counts as well, not only the same pointer.
bool CargaPendientes::Final() const
{
    return std::strcmp(m_opciones.tablas.notas, FilasPendientesFinales.notas) == 0;
}

void CargaPendientes::CargarNotas(Coleccion<cAlumno>& alumnos)
{
    // The ids are gathered first so that each kind of batch statement in the reader serves every
    // pupil at once.
    std::vector<int> ids;
    for (const cAlumno& alumno : alumnos)
        ids.push_back(alumno.IDAlumno);
    // The rows that have a grade row in the evaluation, of every teacher.
    LectorFilasPublicacion lector(m_conexion, m_opciones.tablas, m_eleccion.IDEvaluacion, ids, {true, 0});
    // The helpers reach the reader only through m_lector, so it must be set before the loop; it is
    // cleared after the loop.
    m_lector = &lector;
    // A teacher the publication does not know grades nothing.
    const bool conMaterias = m_esTutor || m_eleccion.IDPersonalUsuario > 0;

    // Pupils to drop are gathered and removed after the loop, because removing them from the
    // collection while the range-for walks it would disturb the walk.
    std::vector<int> fuera;
    for (cAlumno& alumno : alumnos) {
        // When conMaterias is false, no rows are read and every pupil stays empty. On an ordinary
        // sheet (conservaVacios false) every pupil then leaves; a final sheet keeps them all with
        // an empty grid.
        if (conMaterias)
            for (const FilaMateria& fila : lector.Filas(alumno.IDAlumno))
                lector.Omitible([&] {
                    if (fila.especie == int(EspecieMateria::Valor))
                        CargarValor(alumno, fila);
                    else
                        CargarMateria(alumno, fila);
                });
        const bool vacio = alumno.Materias().cantidad() == 0 && alumno.Valores().cantidad() == 0;
        if (vacio && !m_opciones.conservaVacios)
            fuera.push_back(alumno.IDAlumno);
    }
    for (int id : fuera)
        alumnos.quitar(id);
    // This counts what the reader saw as damage, including rows that Omitible skipped.
    m_danadas = lector.Danadas();
    m_lector = nullptr;
}

void CargaPendientes::CargarValor(cAlumno& alumno, const FilaMateria& fila)
{
    // Values are skipped silently when the sheet takes none. PendientesFinales does this, so a
    // kind-3 row loads nothing there.
    if (!m_opciones.valores)
        return;
    std::unique_ptr<cValor> valor = m_lector->LeerValor(fila);
    // This sets Recuperacion to false, whatever LeerValor left in it.
    valor->Recuperacion = false;
    // The id is read before the move, because valor is empty once ownership passes to Agregar.
    const int id = valor->IDValor;
    m_lector->Agregar(alumno.Valores(), id, std::move(valor));
}

void CargaPendientes::CargarMateria(cAlumno& alumno, const FilaMateria& fila)
{
    // Only an ordinary sheet leaves the subject out when idMateria < 1, for example 0; it does so
    // before any lookup, so nothing is counted as damage.
    const bool final = Final();
    // An ordinary sheet drops a subject without a central subject id.
    if (!final && fila.detalles.idMateria < 1)
        return;

    auto materia = std::make_unique<cMateria>();
    materia->IDMateriaDetalles = fila.idMateriaDetalles;
    materia->Alumno_MateriaDetalles = fila.clave;
    materia->MateriaExterna = false;
    materia->Estado = cConstCol::NoModificado;
    materia->Recuperacion = false;
    // Value rows never reach this point (they are routed at the caller), so Fct here means any
    // kind other than 1.
    materia->Fct = fila.especie != int(EspecieMateria::Materia);
    // LeerDetalles throws FilaAusente when the subject has no name, so the half-built materia is
    // discarded.
    m_lector->LeerDetalles(*materia, fila);

    // The rows are those with a grade row in the evaluation.
    const FilaLeida* notas = m_lector->Notas(fila.clave);
    // A subject row with no grade row in this evaluation is damage.
    if (!notas)
        throw FilaAusente{};
    if (final) {
        // The support measure is read for every kind, so that a save
        // writes back the measure it found.
        materia->Nota = notas->Entero(u"CodNota");
        materia->Observacion = notas->Entero(u"CodNotaObservacion");
        materia->REACDIV = notas->Byte(u"RE_AC_DIV");
        // On the final sheet Evaluado is read only for kind 1; an Fct subject is always not
        // evaluated.
        materia->Evaluado = !materia->Fct && notas->SiNo(u"Evaluado");
    } else if (!materia->Fct) {
        materia->Evaluado = notas->SiNo(u"Evaluado");
        materia->Nota = notas->Entero(u"CodNota");
        materia->Actitud = notas->Entero(u"CodNotaActitud");
        materia->Observacion = notas->Entero(u"CodNotaObservacion");
        materia->Concepto = notas->Entero(u"CodNotaConcepto");
        materia->Procedimiento = notas->Entero(u"CodNotaProcedimiento");
    }

    // The course the subject was taught in follows its name.
    if (m_opciones.cursoEnTodas || !materia->Fct)
        if (const std::optional<QString> curso = m_lector->CursoSeccion(materia->IDSeccion))
            materia->Nombre += QStringLiteral(" (") + *curso + QLatin1Char(')');
    // This sets both fields to zero explicitly.
    materia->NotaEvaluacion = 0;
    materia->NotaExcepcional = 0;

    // The key is read before the move, for the same reason as for values.
    const int clave = materia->IDMateriaDetalles;
    m_lector->Agregar(alumno.Materias(), clave, std::move(materia));
}

// The order matters: CargarNotas expects a collection that already holds the pupils with their
// ids, which LeerAlumnosSeccion fills from the same grade tables.
int LeerPendientes(plat::db::Connection& conexion, const EleccionNotas& eleccion, bool esTutor,
                   const OpcionesPendientes& opciones, Coleccion<cAlumno>& alumnos)
{
    LeerAlumnosSeccion(conexion, eleccion, esTutor, alumnos, &opciones.tablas);
    CargaPendientes carga(conexion, eleccion, esTutor, opciones);
    carga.CargarNotas(alumnos);
    return carga.FilasDanadas();
}

} // namespace brumel
