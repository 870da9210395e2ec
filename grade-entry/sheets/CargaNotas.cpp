/*
 * Loads the grades of an ordinary evaluation, or of recovery entry when ModoRecuperacion is set.
 * CargarNotas walks the pupils. For each one it reads his Alumno_NumEvaluacion row, then his main
 * rows, and sorts each row into a value or a subject. A subject is then filled from its grade row,
 * its details and any exceptional grade, and followed by its objectives. A look-up that finds no
 * row and a duplicate key are counted in m_danadas instead of ending the load. Pupils without
 * their row, or left with nothing to grade, are removed only after the walk.
 */
#include "CargaNotas.h"

#include "BdPublicacion.h"
#include "NotasPermitidas.h"
#include "Textos.h"

#include "db/Database.h"
#include "system/Messages.h"

#include <vector>

namespace brumel {

namespace {

// A row the publication should hold is missing.
struct FilaAusente {};

// The first row of a look-up that must find one.
plat::db::Recordset Primera(plat::db::Recordset rs)
{
    // A FilaAusente is caught by Omitible, which counts it as damage and drops only the row being
    // loaded.
    if (rs.recordCount() == 0)
        throw FilaAusente{};
    return rs;
}

// Callers append " AND CodAlumno_MateriaDetalles=?", so the parameters are always the evaluation
// id, then the grade row's key.
const QString ColumnasEvaluacion =
    QStringLiteral("SELECT Evaluado, CodNota, CodNotaActitud, CodNotaObservacion, CodNotaConcepto, "
                   "CodNotaProcedimiento, CodNotaR, CodNotaActitudR, CodNotaObservacionR, CodNotaConceptoR, "
                   "CodNotaProcedimientoR, Recuperacion FROM Evaluacion WHERE CodNumEvaluacion=?");

// The column of the current row as an integer.
int Entero(const plat::db::Recordset& rs, const char* campo) { return rs.value(QLatin1String(campo)).toInt(); }

// The eleven columns a subject and an objective take from their grade row.
void LeerNotas(CodigosNota& notas, bool& evaluado, const plat::db::Recordset& rs)
{
    evaluado = SiNo(rs.value(QStringLiteral("Evaluado")));
    notas.Nota = Entero(rs, "CodNota");
    notas.NotaR = Entero(rs, "CodNotaR");
    notas.Actitud = Entero(rs, "CodNotaActitud");
    notas.ActitudR = Entero(rs, "CodNotaActitudR");
    notas.Observacion = Entero(rs, "CodNotaObservacion");
    notas.ObservacionR = Entero(rs, "CodNotaObservacionR");
    notas.Concepto = Entero(rs, "CodNotaConcepto");
    notas.ConceptoR = Entero(rs, "CodNotaConceptoR");
    notas.Procedimiento = Entero(rs, "CodNotaProcedimiento");
    notas.ProcedimientoR = Entero(rs, "CodNotaProcedimientoR");
}

} // namespace

template <class F>
void CargaNotas::Omitible(F&& cargar)
{
    // Any FilaAusente thrown inside cargar is counted, and so is an ErrorPrograma numbered 457.
    // Every other error is rethrown and ends the load.
    try {
        cargar();
    } catch (const FilaAusente&) {
        ++m_danadas;
    } catch (const ErrorPrograma& e) {
        // A duplicate key leaves its collection unchanged, so the item added first is the one
        // kept.
        if (e.numero() != ErrClaveDuplicada)
            throw;
        ++m_danadas;
    }
}

void CargaNotas::CargarNotas(Coleccion<cAlumno>& alumnos)
{
    // Ids are gathered and removed after the loop, because quitar during the walk would shift the
    // items under the iterator.
    std::vector<int> fuera;
    for (cAlumno& alumno : alumnos) {
        // A pupil without an Alumno_NumEvaluacion row is counted as damage and removed.
        if (!CargarAlumno(alumno)) {
            ++m_danadas;
            fuera.push_back(alumno.IDAlumno);
            continue;
        }
        const bool vacio = alumno.Materias().cantidad() == 0 && alumno.Valores().cantidad() == 0;
        // A pupil with neither subjects nor values is removed, unless the user is the tutor and
        // tutorConservaVacios is set.
        if (vacio && !(m_esTutor && m_opciones.tutorConservaVacios))
            fuera.push_back(alumno.IDAlumno);
    }
    for (int id : fuera)
        alumnos.quitar(id);
}

bool CargaNotas::CargarAlumno(cAlumno& alumno)
{
    plat::db::Recordset rs = m_conexion.execute(
        QStringLiteral("SELECT Ausencias,Retrasos,CodNotaObservacion FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND "
                       "CodNumEvaluacion=?"),
        {alumno.IDAlumno, m_eleccion.IDEvaluacion});
    if (rs.recordCount() == 0)
        return false;
    alumno.Ausencias = int16_t(Entero(rs, "Ausencias"));
    alumno.Retrasos = int16_t(Entero(rs, "Retrasos"));
    alumno.Observacion = Entero(rs, "CodNotaObservacion");

    plat::db::Recordset filas = FilasPrincipales(alumno);
    for (; !filas.eof(); filas.moveNext())
        Omitible([&] { CargarFila(alumno, filas); });
    return true;
}

plat::db::Recordset CargaNotas::FilasPrincipales(const cAlumno& alumno)
{
    // The same tutor and teacher filters as the final sheet's subject rows.
    if (m_esTutor)
        return m_conexion.execute(
            QStringLiteral("SELECT * FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetallesAsociada=0 "
                           "AND (CodNumEvaluacion=0 OR CodNumEvaluacion=?)  ORDER BY Orden"),
            {alumno.IDAlumno, m_eleccion.IDEvaluacion});
    if (m_eleccion.IDPersonalUsuario > 0)
        return m_conexion.execute(
            QStringLiteral("SELECT * FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetallesAsociada=0 "
                           "AND (CodNumEvaluacion=0 OR CodNumEvaluacion=?) AND CodMateriaDetalles IN (SELECT "
                           "IDMateriaDetalles FROM MateriaDetalles WHERE CodPersonal=? OR CodPersonalAsociado=?) "
                           "ORDER BY Orden"),
            {alumno.IDAlumno, m_eleccion.IDEvaluacion, m_eleccion.IDPersonalUsuario, m_eleccion.IDPersonalUsuario});
    // Neither tutor nor a known staff id: an empty recordset, so the pupil gets no subjects.
    return {};
}

void CargaNotas::CargarFila(cAlumno& alumno, const plat::db::Recordset& fila)
{
    plat::db::Recordset especie = m_conexion.execute(
        QStringLiteral("SELECT CodEspecificarTipoMateria FROM TipoMateria WHERE IDTipoMateria IN (SELECT "
                       "CodTipoMateria FROM MateriaDetalles WHERE IDMateriaDetalles=?)"),
        {Entero(fila, "CodMateriaDetalles")});
    // Returns without throwing, so such a row is not counted as damage.
    if (especie.recordCount() == 0)
        return; // a row of no known kind is not graded here
    const int clase = Entero(especie, "CodEspecificarTipoMateria");
    if (clase == int(EspecieMateria::Valor))
        CargarValor(alumno, fila);
    else
        CargarMateria(alumno, fila, clase);
}

void CargaNotas::CargarValor(cAlumno& alumno, const plat::db::Recordset& fila)
{
    const int clave = Entero(fila, "IDAlumno_MateriaDetalles");
    // Needs a row, or FilaAusente. The subject code and name come from the first row of the join.
    const plat::db::Recordset nombre = Primera(m_conexion.execute(
        QStringLiteral("SELECT DISTINCT CodMateria, NombreMateria FROM Alumno_Materia, MateriaDetalles WHERE "
                       "MateriaDetalles.IdMateriaDetalles= Alumno_Materia.CodMateriaDetalles AND CodMateriaDetalles=?"),
        {Entero(fila, "CodMateriaDetalles")}));
    auto valor = std::make_unique<cValor>();
    valor->Alumno_MateriaDetalles = clave;
    valor->IDValor = Entero(nombre, "CodMateria");
    valor->Nombre = nombre.value(QStringLiteral("NombreMateria")).toString();
    valor->Estado = cConstCol::NoModificado;

    // The value's grade row in this evaluation must exist, or FilaAusente.
    const plat::db::Recordset notas = Primera(
        m_conexion.execute(ColumnasEvaluacion + QStringLiteral(" AND CodAlumno_MateriaDetalles=?"),
                           {m_eleccion.IDEvaluacion, clave}));
    valor->Evaluado = SiNo(notas.value(QStringLiteral("Evaluado")));
    valor->Nota = Entero(notas, "CodNota");
    valor->NotaR = Entero(notas, "CodNotaR");
    valor->Actitud = Entero(notas, "CodNotaActitud");
    valor->ActitudR = Entero(notas, "CodNotaActitudR");
    valor->Recuperacion = SiNo(notas.value(QStringLiteral("Recuperacion")));

    // In recovery entry only a value that fails and is in recovery is graded.
    if (m_eleccion.ModoRecuperacion && (!valor->Recuperacion || Aprueba(valor->Nota)))
        return;
    const int id = valor->IDValor;
    alumno.Valores().agregar(id, std::move(valor));
}

void CargaNotas::CargarMateria(cAlumno& alumno, const plat::db::Recordset& fila, int especie)
{
    const int clave = Entero(fila, "IDAlumno_MateriaDetalles");
    const int idMateriaDetalles = Entero(fila, "CodMateriaDetalles");
    auto materia = std::make_unique<cMateria>();
    materia->Alumno_MateriaDetalles = clave;
    materia->Estado = cConstCol::NoModificado;
    // Only a subject of the ordinary kind in recovery entry can set this to false; every other
    // case keeps true.
    bool aprueba = true;

    if (especie == int(EspecieMateria::Materia)) {
        plat::db::Recordset seccion = m_conexion.execute(
            QStringLiteral("SELECT CodSeccion FROM MateriaDetalles WHERE IdMateriaDetalles IN(SELECT CodMateriaDetalles "
                           "FROM Alumno_Materia WHERE CodMateriaDetalles=? OR CodMateriaDetallesAsociada=?) AND "
                           "CodSeccion=?"),
            {idMateriaDetalles, idMateriaDetalles, m_eleccion.IDSeccion});
        // Returns without counting damage: the subject is simply not in this sheet.
        if (seccion.recordCount() == 0)
            return; // given in another section: graded there
        plat::db::Recordset notas = m_conexion.execute(
            ColumnasEvaluacion + QStringLiteral(" AND CodAlumno_MateriaDetalles=?"), {m_eleccion.IDEvaluacion, clave});
        // Likewise skipped silently, not counted.
        if (notas.recordCount() == 0)
            return; // not graded in this evaluation
        LeerNotas(*materia, materia->Evaluado, notas);
        materia->Recuperacion = SiNo(notas.value(QStringLiteral("Recuperacion")));
        // Aprueba throws FilaAusente when the Nota code has no row, and the whole subject is
        // dropped.
        if (m_eleccion.ModoRecuperacion)
            aprueba = Aprueba(materia->Nota);
        LeerDetalles(*materia, idMateriaDetalles);
        materia->Fct = false;
    } else {
        // Other kinds read no grade row, so their ten codes stay 0 and Recuperacion stays false.
        LeerDetalles(*materia, idMateriaDetalles);
        materia->Fct = true;
        materia->Recuperacion = false;
    }
    LeerNotaExcepcional(*materia, fila);
    // LeerDetalles throws when there is no row, so this catches a subject code of 0 or below.
    if (materia->IDMateria < 1)
        return;

    const int id = materia->IDMateria;
    cMateria& agregada = alumno.Materias().agregar(id, std::move(materia));
    // Objectives load after the subject is added, because CargarObjetivo finds the subject in
    // Materias.
    CargarObjetivos(alumno, agregada.IDMateria);
    // In recovery entry, a passing subject stays only if it is in recovery and has objectives; a
    // failing one always stays. A subject of another kind keeps aprueba true and Recuperacion
    // false, so in recovery entry it is always removed here.
    if (m_eleccion.ModoRecuperacion && aprueba
        && (agregada.Objetivos().cantidad() == 0 || !agregada.Recuperacion))
        alumno.Materias().quitar(agregada.IDMateria);
}

void CargaNotas::LeerDetalles(cMateria& materia, int idMateriaDetalles)
{
    // Both look-ups must find a row, or FilaAusente drops the subject.
    const plat::db::Recordset detalles = Primera(m_conexion.execute(
        QStringLiteral("SELECT CodPersonal, CodPersonalAsociado, CodMateria, CodSeccion FROM MateriaDetalles WHERE "
                       "IDMateriaDetalles=?"),
        {idMateriaDetalles}));
    materia.IDProfesor = Entero(detalles, "CodPersonal");
    materia.IDProfesorAsociado = Entero(detalles, "CodPersonalAsociado");
    materia.IDMateria = Entero(detalles, "CodMateria");
    materia.IDSeccion = Entero(detalles, "CodSeccion");
    // As in the final sheet, the name comes from any Alumno_Materia row whose MateriaDetalles has
    // this subject code.
    const plat::db::Recordset nombre = Primera(m_conexion.execute(
        QStringLiteral("SELECT NombreMateria FROM Alumno_Materia WHERE CodMateriaDetalles IN(SELECT IdMateriaDetalles "
                       "FROM MateriaDetalles WHERE CodMateria=?)"),
        {materia.IDMateria}));
    materia.Nombre = nombre.value(QStringLiteral("NombreMateria")).toString();
}

void CargaNotas::LeerNotaExcepcional(cMateria& materia, const plat::db::Recordset& fila)
{
    // Reset first, so a subject without the flag, or without an acta row, ends at 0 and stays
    // editable.
    materia.NotaExcepcional = 0;
    materia.NotaEvaluacion = 0;
    if (!SiNo(fila.value(QStringLiteral("NotaExcepcional"))))
        return;
    plat::db::Recordset acta = m_conexion.execute(
        QStringLiteral("SELECT CodNota, CodNumEvaluacion FROM EvaluacionActa WHERE CodAlumno_MateriaDetalles=?"),
        {materia.Alumno_MateriaDetalles});
    if (acta.recordCount() == 0)
        return;
    materia.NotaEvaluacion = Entero(acta, "CodNumEvaluacion");
    materia.NotaExcepcional = Entero(acta, "CodNota");
}

void CargaNotas::CargarObjetivos(cAlumno& alumno, int idMateria)
{
    // Objective rows are those linked through CodMateriaDetallesAsociada to a MateriaDetalles of
    // this subject code, in this evaluation and for this pupil.
    plat::db::Recordset filas = m_conexion.execute(
        QStringLiteral("SELECT * FROM Alumno_MateriaDetalles WHERE CodNumEvaluacion=? AND CodAlumno=? AND "
                       "CodMateriaDetallesAsociada > 0 AND (CodMateriaDetallesAsociada IN (SELECT IDMateriaDetalles "
                       "FROM MateriaDetalles WHERE CodMateria=?)) ORDER BY CodAlumno, CodMateriaDetallesAsociada, "
                       "Orden"),
        {m_eleccion.IDEvaluacion, alumno.IDAlumno, idMateria});
    // A row repeating the objective just read gives no second objective.
    int anterior = 0;
    for (; !filas.eof(); filas.moveNext()) {
        const int idMateriaDetalles = Entero(filas, "CodMateriaDetalles");
        // Only a repeat directly after the same CodMateriaDetalles is skipped. A repeat further on
        // reaches agregar, throws 457, and is counted by Omitible.
        if (idMateriaDetalles != anterior)
            Omitible([&] { CargarObjetivo(alumno, filas); });
        anterior = idMateriaDetalles;
    }
}

void CargaNotas::CargarObjetivo(cAlumno& alumno, const plat::db::Recordset& fila)
{
    const int clave = Entero(fila, "IDAlumno_MateriaDetalles");
    // In recovery entry only objectives in recovery (states 2 and 3) are graded.
    const QString sql = m_eleccion.ModoRecuperacion
                            ? ColumnasEvaluacion
                                  + QStringLiteral(" AND (Recuperacion=2 OR Recuperacion=3) AND CodAlumno_MateriaDetalles=?")
                            : ColumnasEvaluacion + QStringLiteral(" AND CodAlumno_MateriaDetalles=?");
    plat::db::Recordset notas = m_conexion.execute(sql, {m_eleccion.IDEvaluacion, clave});
    // An objective with no grade row, or not in recovery during recovery entry, is skipped without
    // counting damage.
    if (notas.recordCount() == 0)
        return;

    auto objetivo = std::make_unique<cObjetivo>();
    objetivo->Alumno_MateriaDetalles = clave;
    objetivo->Estado = cConstCol::NoModificado;
    LeerNotas(*objetivo, objetivo->Evaluado, notas);
    const QString materiaDe = QStringLiteral("SELECT CodMateria FROM MateriaDetalles WHERE IDMateriaDetalles=?");
    // The objective's key is the subject code of its own MateriaDetalles, while IDMateria below is
    // that of the associated one.
    objetivo->IDObjetivo = Entero(Primera(m_conexion.execute(materiaDe, {Entero(fila, "CodMateriaDetalles")})),
                                  "CodMateria");
    objetivo->Nombre =
        Primera(m_conexion.execute(QStringLiteral("SELECT NombreMateria FROM Alumno_Materia WHERE codMateriaDetalles=?"),
                                   {Entero(fila, "CodMateriaDetalles")}))
            .value(QStringLiteral("NombreMateria"))
            .toString();
    objetivo->NOrden = int16_t(Entero(fila, "Orden"));
    objetivo->IDMateria =
        Entero(Primera(m_conexion.execute(materiaDe, {Entero(fila, "CodMateriaDetallesAsociada")})), "CodMateria");

    // A subject missing from Materias throws FilaAusente, and Omitible counts it as damage.
    if (!alumno.Materias().contiene(objetivo->IDMateria))
        throw FilaAusente{};
    cMateria& materia = alumno.Materias().elemento(objetivo->IDMateria);
    const int id = objetivo->IDObjetivo;
    materia.Objetivos().agregar(id, std::move(objetivo));
}

bool CargaNotas::Aprueba(int32_t idNota)
{
    // Codes of 0 or below pass without a query. Any other code must have a Nota row, or
    // FilaAusente is thrown.
    if (idNota <= 0)
        return true; // no grade counts as passing
    const plat::db::Recordset rs =
        Primera(m_conexion.execute(QStringLiteral("SELECT Aprobado FROM Nota WHERE IDNota=?"), {idNota}));
    return SiNo(rs.value(QStringLiteral("Aprobado")));
}

void AvisarPublicacionDanada()
{
    plat::sys::beep();
    // A beep, then an exclamation box with only an OK button, titled with Texto(100).
    plat::sys::msgBox(QStringLiteral("La publicación está dañada: lo que no se ha podido leer de ella no se muestra."),
                      plat::sys::Exclamation | plat::sys::OkOnly, Texto(100));
}

} // namespace brumel
