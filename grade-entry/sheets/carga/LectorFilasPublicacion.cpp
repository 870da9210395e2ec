/*
 * Reads the publication's rows for one set of pupils with few statements. Each batch (pupil rows,
 * subject rows, grade rows, objectives) is read on its first request into an optional map and
 * served from that map afterwards, and every batch statement binds the pupil ids as one JSON
 * array. The smaller look-ups by id (subject names, values, courses, sections, the subject of a
 * MateriaDetalles) cache each answer, a miss included, so each is queried at most once per reader.
 * Missing rows either raise m_danadas here or make a loader throw FilaAusente.
 */
#include "LectorFilasPublicacion.h"
#include "ValoresLeidos.h"

#include "BdPublicacion.h"
#include "Textos.h"

#include "db/Database.h"
#include "system/Messages.h"

#include <QStringList>

namespace brumel {

namespace {

// Table and column names arrive as char pointers and are read as Latin-1.
QString Nombre(const char* nombre) { return QString::fromLatin1(nombre); }

// The pupils of a statement: "… IN (SELECT value FROM json_each(?))" with
// the ids bound as one array, so one statement serves any set of pupils.
const QString EnAlumnos = QStringLiteral(" IN (SELECT value FROM json_each(?))");

} // namespace

LectorFilasPublicacion::LectorFilasPublicacion(plat::db::Connection& conexion, const TablasFilas& tablas,
                                               int idEvaluacion, const std::vector<int>& alumnos,
                                               SeleccionFilas seleccion)
    : m_conexion(conexion), m_tablas(tablas), m_idEvaluacion(idEvaluacion), m_alumnos(alumnos),
      m_seleccion(seleccion)
{
}

// For ids {12, 7} this gives "[12,7]"; with no pupils it gives "[]", and json_each then yields
// nothing, so no row matches.
QString LectorFilasPublicacion::AlumnosJson() const
{
    QStringList ids;
    for (int id : m_alumnos)
        ids << QString::number(id);
    return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
}

const FilaLeida* LectorFilasPublicacion::FilaAlumno(int idAlumno)
{
    // The pupil rows are read at most once; a pupil missing from the map gives null.
    if (!m_filasAlumno)
        LeerAlumnos();
    const auto it = m_filasAlumno->constFind(idAlumno);
    return it == m_filasAlumno->constEnd() ? nullptr : &*it;
}

// Each pupil's row of the evaluation: the first, as a look-up of his alone
// gives it. A pupil without one is damage.
void LectorFilasPublicacion::LeerAlumnos()
{
    m_filasAlumno.emplace();
    const std::vector<FilaLeida> filas = FilaLeida::Todas(m_conexion.execute(
        QStringLiteral("SELECT * FROM Alumno_NumEvaluacion WHERE CodNumEvaluacion=? AND CodAlumno") + EnAlumnos,
        {m_idEvaluacion, AlumnosJson()}));
    for (const FilaLeida& fila : filas) {
        const int alumno = fila.Entero(u"CodAlumno");
        // Only the first row returned for a pupil is kept.
        if (!m_filasAlumno->contains(alumno))
            m_filasAlumno->insert(alumno, fila);
    }
    // Each id in m_alumnos with no row adds one to m_danadas, so an id listed twice counts twice.
    for (int alumno : m_alumnos)
        if (!m_filasAlumno->contains(alumno))
            ++m_danadas;
}

const std::vector<FilaMateria>& LectorFilasPublicacion::Filas(int idAlumno)
{
    if (!m_filas)
        LeerFilas();
    // The static empty vector lets a reference be returned for a pupil who has no rows.
    static const std::vector<FilaMateria> ninguna;
    const auto it = m_filas->constFind(idAlumno);
    return it == m_filas->constEnd() ? ninguna : *it;
}

// The pupils' subject rows, each with the kind and subject of its
// MateriaDetalles row, in each pupil's order. A row whose MateriaDetalles
// row or kind is missing is left out as damage. The keys of the rows
// joined are read too, so that a value of theirs that is no number names
// its row.
void LectorFilasPublicacion::LeerFilas()
{
    m_filas.emplace();
    const QString filas = Nombre(m_tablas.filas);
    const QString clave = Nombre(m_tablas.clave);
    const QString md = Nombre(m_tablas.materiaDetalles);
    // The trailing-underscore aliases give each column read a name different from any column of
    // f.*, so the reads by name below are not ambiguous.
    QString sql = QStringLiteral(
                      "SELECT f.%1 AS Clave_, f.%2 AS MateriaDetalles_, f.CodAlumno AS Alumno_, f.*, "
                      "t.IDTipoMateria, t.CodEspecificarTipoMateria AS Especie_, md.IDMateriaDetalles, "
                      "md.CodMateria AS Materia_, md.CodSeccion AS Seccion_, md.CodPersonal AS Profesor_, "
                      "md.CodPersonalAsociado AS Asociado_ FROM %3 f ")
                      .arg(clave, md, filas);
    QVariantList valores;
    // With conNotas, the INNER JOIN keeps only subject rows that have a grade row, and the
    // evaluation is then filtered on that grade row.
    if (m_seleccion.conNotas)
        sql += QStringLiteral("INNER JOIN %1 n ON n.%2=f.%3 ").arg(Nombre(m_tablas.notas), Nombre(m_tablas.claveNotas),
                                                                   clave);
    sql += QStringLiteral("LEFT JOIN MateriaDetalles md ON md.IDMateriaDetalles=f.%1 LEFT JOIN TipoMateria t ON "
                          "t.IDTipoMateria=md.CodTipoMateria WHERE f.CodAlumno")
               .arg(md)
           + EnAlumnos;
    // Values are appended in the order of the placeholders: the pupil array, then the evaluation,
    // then the teacher twice.
    valores << AlumnosJson();
    if (m_seleccion.conNotas)
        sql += QStringLiteral(" AND n.CodNumEvaluacion=?");
    else
        sql += QStringLiteral(" AND f.CodMateriaDetallesAsociada=0 AND (f.CodNumEvaluacion=0 OR f.CodNumEvaluacion=?)");
    valores << m_idEvaluacion;
    // A teacher id above 0 keeps only the rows of MateriaDetalles that he teaches or co-teaches.
    // With 0, as CargaPendientes passes, every teacher's rows are kept.
    if (m_seleccion.profesor > 0) {
        sql += QStringLiteral(" AND f.%1 IN (SELECT IDMateriaDetalles FROM MateriaDetalles WHERE CodPersonal=? OR "
                              "CodPersonalAsociado=?)")
                   .arg(md);
        valores << m_seleccion.profesor << m_seleccion.profesor;
    }
    // Rows of one order keep the order of their keys.
    sql += QStringLiteral(" ORDER BY f.CodAlumno, Orden, f.%1").arg(clave);

    plat::db::Recordset rs = m_conexion.execute(sql, valores);
    // NotaExcepcional is read only when the table has that column; otherwise every row reads
    // false.
    const bool conExcepcional = rs.isOpen() && rs.fieldIndex(QStringLiteral("NotaExcepcional")) >= 0;
    for (; !rs.eof(); rs.moveNext()) {
        // Especie_ is Null when either LEFT JOIN found no row or the kind itself is empty. Such a
        // row is counted as damage and never reaches a loader.
        if (rs.value(QStringLiteral("Especie_")).isNull()) {
            ++m_danadas;
            continue;
        }
        FilaMateria fila;
        fila.clave = rs.int32(QStringLiteral("Clave_"));
        fila.idMateriaDetalles = rs.int32(QStringLiteral("MateriaDetalles_"));
        fila.especie = rs.int32(QStringLiteral("Especie_"));
        // Null counts as no.
        fila.notaExcepcional = conExcepcional && SiNoLeido(rs, QStringLiteral("NotaExcepcional"));
        fila.detalles.idMateria = rs.int32(QStringLiteral("Materia_"));
        fila.detalles.idSeccion = rs.int32(QStringLiteral("Seccion_"));
        fila.detalles.idProfesor = rs.int32(QStringLiteral("Profesor_"));
        fila.detalles.idProfesorAsociado = rs.int32(QStringLiteral("Asociado_"));
        (*m_filas)[rs.int32(QStringLiteral("Alumno_"))].push_back(fila);
    }
}

const FilaLeida* LectorFilasPublicacion::Notas(int clave)
{
    if (!m_notas)
        LeerNotas();
    const auto it = m_notas->constFind(clave);
    return it == m_notas->constEnd() ? nullptr : &*it;
}

// The grade rows of the evaluation of the pupils' rows, the first of each
// subject row. Rows that belong to another evaluation are not looked up.
void LectorFilasPublicacion::LeerNotas()
{
    m_notas.emplace();
    // The publication mark is taken just before the grade rows are read, so it goes with that
    // reading.
    m_marcaNotas = MarcaPublicacion::Leer(m_conexion);
    const QString claveNotas = Nombre(m_tablas.claveNotas);
    // The subquery selects the keys of the pupils' subject rows. When the table is kept by
    // evaluation, it also limits them to evaluation 0 or the chosen one, which appends a third
    // value after the evaluation and the pupil array.
    QString filas = QStringLiteral("SELECT %1 FROM %2 WHERE CodAlumno").arg(Nombre(m_tablas.clave), Nombre(m_tablas.filas))
                    + EnAlumnos;
    QVariantList valores{m_idEvaluacion, AlumnosJson()};
    if (m_tablas.porEvaluacion) {
        filas += QStringLiteral(" AND (CodNumEvaluacion=0 OR CodNumEvaluacion=?)");
        valores << m_idEvaluacion;
    }
    const std::vector<FilaLeida> notas = FilaLeida::Todas(m_conexion.execute(
        QStringLiteral("SELECT * FROM %1 WHERE CodNumEvaluacion=? AND %2 IN (").arg(Nombre(m_tablas.notas), claveNotas)
            + filas + QLatin1Char(')'),
        valores));
    for (const FilaLeida& fila : notas) {
        // Only the first grade row of each subject-row key is kept.
        const int clave = fila.Entero(claveNotas);
        if (!m_notas->contains(clave))
            m_notas->insert(clave, fila);
    }
}

// Each call scans the pupil's whole list and returns a new vector with the objectives of the given
// subject.
std::vector<FilaObjetivo> LectorFilasPublicacion::Objetivos(int idAlumno, int idMateria)
{
    if (!m_objetivos)
        LeerObjetivos();
    std::vector<FilaObjetivo> delaMateria;
    const auto it = m_objetivos->constFind(idAlumno);
    // A pupil without objectives, or a subject without any, gets an empty vector.
    if (it == m_objetivos->constEnd())
        return delaMateria;
    for (const FilaObjetivo& fila : *it)
        if (fila.idMateria == idMateria)
            delaMateria.push_back(fila);
    return delaMateria;
}

// The objectives of the evaluation (rows that hang from a subject row) of
// every pupil, with the central ids of their own and their subject's
// MateriaDetalles rows. The subject's is looked up apart: a second join of
// MateriaDetalles would leave a value that is no number without the key of
// its own row.
void LectorFilasPublicacion::LeerObjetivos()
{
    m_objetivos.emplace();
    plat::db::Recordset rs = m_conexion.execute(
        QStringLiteral("SELECT f.CodAlumno, f.IDAlumno_MateriaDetalles, f.CodMateriaDetalles, "
                       "f.CodMateriaDetallesAsociada, f.Orden, md.IDMateriaDetalles, md.CodMateria AS Objetivo_ FROM "
                       "Alumno_MateriaDetalles f LEFT JOIN MateriaDetalles md ON "
                       "md.IDMateriaDetalles=f.CodMateriaDetalles WHERE f.CodNumEvaluacion=? AND "
                       "f.CodMateriaDetallesAsociada > 0 AND f.CodAlumno")
            + EnAlumnos
            + QStringLiteral(" ORDER BY f.CodAlumno, f.CodMateriaDetallesAsociada, f.Orden, f.IDAlumno_MateriaDetalles"),
        {m_idEvaluacion, AlumnosJson()});
    for (; !rs.eof(); rs.moveNext()) {
        FilaObjetivo fila;
        fila.clave = rs.int32(QStringLiteral("IDAlumno_MateriaDetalles"));
        fila.idMateriaDetalles = rs.int32(QStringLiteral("CodMateriaDetalles"));
        fila.orden = rs.int16(QStringLiteral("Orden"));
        // Objetivo_ is Null when the LEFT JOIN misses or CodMateria is empty, and int32OrNull then
        // gives none.
        fila.idObjetivo = rs.int32OrNull(QStringLiteral("Objetivo_"));
        // The subject is found through the associated row's MateriaDetalles, which costs one
        // cached query per distinct id.
        fila.idMateria = MateriaDeDetalles(rs.int32(QStringLiteral("CodMateriaDetallesAsociada")));
        (*m_objetivos)[rs.int32(QStringLiteral("CodAlumno"))].push_back(fila);
    }
}

std::optional<int> LectorFilasPublicacion::MateriaDeDetalles(int idMateriaDetalles)
{
    if (!m_materiasDetalles.contains(idMateriaDetalles)) {
        plat::db::Recordset rs = m_conexion.execute(
            QStringLiteral(
                "SELECT IDMateriaDetalles, CodMateria FROM MateriaDetalles WHERE IDMateriaDetalles=? LIMIT 1"),
            {idMateriaDetalles});
        // Both a missing MateriaDetalles row and a Null CodMateria are cached as none, so neither
        // is queried again.
        m_materiasDetalles.insert(idMateriaDetalles,
                                  rs.recordCount() > 0 ? rs.int32OrNull(QStringLiteral("CodMateria")) : std::nullopt);
    }
    return m_materiasDetalles.value(idMateriaDetalles);
}

// The ids are copied before the name lookup, so on FilaAusente the materia is left partly filled;
// the caller discards it.
void LectorFilasPublicacion::LeerDetalles(cMateria& materia, const FilaMateria& fila)
{
    materia.IDProfesor = fila.detalles.idProfesor;
    materia.IDProfesorAsociado = fila.detalles.idProfesorAsociado;
    materia.IDMateria = fila.detalles.idMateria;
    materia.IDSeccion = fila.detalles.idSeccion;
    const std::optional<QString> nombre = NombreMateria(materia.IDMateria);
    if (!nombre)
        throw FilaAusente{};
    materia.Nombre = *nombre;
}

// A value needs both its name row and its grade row; the lack of either is damage. IDValor is the
// central subject id (CodMateria).
std::unique_ptr<cValor> LectorFilasPublicacion::LeerValor(const FilaMateria& fila)
{
    const std::optional<std::pair<int, QString>> nombre = Valor(fila.idMateriaDetalles);
    const FilaLeida* notas = Notas(fila.clave);
    if (!nombre || !notas)
        throw FilaAusente{};
    auto valor = std::make_unique<cValor>();
    valor->Alumno_MateriaDetalles = fila.clave;
    valor->IDValor = nombre->first;
    valor->Nombre = nombre->second;
    valor->Estado = cConstCol::NoModificado;
    valor->Evaluado = notas->SiNo(u"Evaluado");
    valor->Nota = notas->Entero(u"CodNota");
    valor->Actitud = notas->Entero(u"CodNotaActitud");
    return valor;
}

void LectorFilasPublicacion::LeerNotaExcepcional(cMateria& materia, const FilaMateria& fila)
{
    // Both fields are zeroed first, so a row that is not exceptional, or that has no
    // EvaluacionActa row, reads 0 in each.
    materia.NotaExcepcional = 0;
    materia.NotaEvaluacion = 0;
    if (!fila.notaExcepcional)
        return;
    plat::db::Recordset acta = m_conexion.execute(
        QStringLiteral("SELECT IDEvaluacionActa, CodNota, CodNumEvaluacion FROM EvaluacionActa WHERE "
                       "CodAlumno_MateriaDetalles=?"),
        {fila.clave});
    if (acta.recordCount() == 0)
        return;
    // Only the first EvaluacionActa row of the subject row is read.
    materia.NotaEvaluacion = acta.int32(QStringLiteral("CodNumEvaluacion"));
    materia.NotaExcepcional = acta.int32(QStringLiteral("CodNota"));
}

// The look-ups below take the first row their statement gives: "LIMIT 1"
// spares reading the others.
std::optional<QString> LectorFilasPublicacion::NombreMateria(int idMateria)
{
    // The name comes from any Alumno_Materia row whose MateriaDetalles belongs to the central
    // subject, so one name serves every course of that subject.
    if (!m_nombresMateria.contains(idMateria)) {
        plat::db::Recordset rs = m_conexion.execute(
            QStringLiteral("SELECT NombreMateria FROM Alumno_Materia WHERE CodMateriaDetalles IN(SELECT "
                           "IdMateriaDetalles FROM MateriaDetalles WHERE CodMateria=?) LIMIT 1"),
            {idMateria});
        m_nombresMateria.insert(idMateria, rs.recordCount() > 0
                                               ? std::optional<QString>(rs.value(QStringLiteral("NombreMateria")).toString())
                                               : std::nullopt);
    }
    return m_nombresMateria.value(idMateria);
}

std::optional<QString> LectorFilasPublicacion::NombreFila(int idMateriaDetalles)
{
    // Unlike NombreMateria, this looks up the name of one MateriaDetalles row directly.
    if (!m_nombresFila.contains(idMateriaDetalles)) {
        plat::db::Recordset rs = m_conexion.execute(
            QStringLiteral("SELECT NombreMateria FROM Alumno_Materia WHERE codMateriaDetalles=? LIMIT 1"),
            {idMateriaDetalles});
        m_nombresFila.insert(idMateriaDetalles,
                             rs.recordCount() > 0
                                 ? std::optional<QString>(rs.value(QStringLiteral("NombreMateria")).toString())
                                 : std::nullopt);
    }
    return m_nombresFila.value(idMateriaDetalles);
}

std::optional<std::pair<int, QString>> LectorFilasPublicacion::Valor(int idMateriaDetalles)
{
    if (!m_valores.contains(idMateriaDetalles)) {
        plat::db::Recordset rs = m_conexion.execute(
            QStringLiteral("SELECT DISTINCT MateriaDetalles.IDMateriaDetalles, CodMateria, NombreMateria FROM "
                           "Alumno_Materia, MateriaDetalles WHERE MateriaDetalles.IdMateriaDetalles= "
                           "Alumno_Materia.CodMateriaDetalles AND CodMateriaDetalles=? LIMIT 1"),
            {idMateriaDetalles});
        std::optional<std::pair<int, QString>> valor;
        // A miss is cached as none, just like a hit.
        if (rs.recordCount() > 0)
            valor.emplace(rs.int32(QStringLiteral("CodMateria")),
                          rs.value(QStringLiteral("NombreMateria")).toString());
        m_valores.insert(idMateriaDetalles, valor);
    }
    return m_valores.value(idMateriaDetalles);
}

// Answers are cached in a std::map keyed by the pair of ids.
bool LectorFilasPublicacion::EnSeccion(int idMateriaDetalles, int idSeccion)
{
    const std::pair<int, int> clave{idMateriaDetalles, idSeccion};
    const auto it = m_enSeccion.find(clave);
    if (it != m_enSeccion.end())
        return it->second;
    // The answer is true when a MateriaDetalles of the given section is either this id or one that
    // an Alumno_Materia row associates with it.
    plat::db::Recordset rs = m_conexion.execute(
        QStringLiteral("SELECT CodSeccion FROM MateriaDetalles WHERE IdMateriaDetalles IN(SELECT CodMateriaDetalles "
                       "FROM Alumno_Materia WHERE CodMateriaDetalles=? OR CodMateriaDetallesAsociada=?) AND "
                       "CodSeccion=? LIMIT 1"),
        {idMateriaDetalles, idMateriaDetalles, idSeccion});
    // The assignment stores the answer and returns it in one step.
    return m_enSeccion[clave] = rs.recordCount() > 0;
}

std::optional<QString> LectorFilasPublicacion::CursoSeccion(int idSeccion)
{
    if (!m_cursos.contains(idSeccion)) {
        // The course is reached through the section's codCurso; a missing section or course gives
        // none, which the caller takes as no course suffix.
        plat::db::Recordset rs = m_conexion.execute(
            QStringLiteral("SELECT Curso.Descripcion FROM Curso INNER JOIN Seccion ON Seccion.codCurso=Curso.IDCurso "
                           "WHERE IDSeccion=? LIMIT 1"),
            {idSeccion});
        m_cursos.insert(idSeccion, rs.recordCount() > 0
                                       ? std::optional<QString>(rs.value(QStringLiteral("Descripcion")).toString())
                                       : std::nullopt);
    }
    return m_cursos.value(idSeccion);
}

void AvisarPublicacionDanada()
{
    // The beep comes before the box, which is an exclamation with only an OK button.
    plat::sys::beep();
    plat::sys::msgBox(QStringLiteral("La publicación está dañada: lo que no se ha podido leer de ella no se muestra."),
                      plat::sys::Exclamation | plat::sys::OkOnly, Texto(100));
}

} // namespace brumel
