#include "GeneradorMaterias.h"
#include "FilaAlumnoMateria.h"

#include "comun/NotasPublicacion.h"

#include "OrdenAlfabetico.h"

#include "db/Database.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <array>
#include <vector>

namespace informes::materias {

namespace {

quint64 Clave(qint32 alumno, qint32 materia) { return (quint64(quint32(alumno)) << 32) | quint32(materia); }

// Ids as the text of an IN list; they are whole numbers read by the code.
QString Lista(const QList<qint32>& ids)
{
    QStringList textos;
    textos.reserve(ids.size());
    for (qint32 id : ids)
        textos << QString::number(id);
    return textos.join(u',');
}

// The header texts every subject row of a report carries.
struct Cabecera {
    QString evaluacion, tipoEnsenanza, curso, seccion, centro, cursoEscolar, profesor;
    // LiteralMateria, then LiteralNota to LiteralObservacion (grade types of order 1 to 5).
    std::array<QString, 6> literales;
};

Cabecera LeerCabecera(plat::db::Connection& con, const EleccionMaterias& e)
{
    Cabecera c;
    // The subject type of kind 1 and its grade types of order 1 to 5 in the
    // teaching type's grading systems; the last row read for a place wins.
    plat::db::Recordset rs = con.execute(
        QStringLiteral("SELECT TipoMateria.Nombre FROM TipoMateria INNER JOIN SistemaCalificacion ON "
                       "TipoMateria.codSistemaCalificacion=SistemaCalificacion.IDSistemaCalificacion WHERE "
                       "TipoMateria.codEspecificarTipoMateria=1 AND SistemaCalificacion.codTipoEnsenanza=? "
                       "ORDER BY TipoMateria.IDTipoMateria"),
        {e.tipoEnsenanza});
    for (; !rs.eof(); rs.moveNext())
        c.literales[0] = rs.value(0).toString();
    rs = con.execute(
        QStringLiteral("SELECT TipoNota.Nombre, TipoNota.Orden, TipoNota.IDTipoNota FROM TipoNota INNER JOIN "
                       "(TipoMateria INNER JOIN "
                       "SistemaCalificacion ON TipoMateria.codSistemaCalificacion=SistemaCalificacion.IDSistemaCalificacion) "
                       "ON TipoNota.codTipoMateria=TipoMateria.IDTipoMateria WHERE TipoMateria.codEspecificarTipoMateria=1 "
                       "AND SistemaCalificacion.codTipoEnsenanza=? ORDER BY TipoNota.Orden, TipoNota.IDTipoNota"),
        {e.tipoEnsenanza});
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 orden = rs.int32(1);
        if (orden >= 1 && orden <= 5)
            c.literales[size_t(orden)] = rs.value(0).toString();
    }

    // One row whatever the publication lacks: a missing section, course,
    // teaching type, evaluation link, school year or teacher gives empty texts.
    rs = con.execute(
        QStringLiteral(
            "SELECT NumEvaluacion.Descripcion, TipoEnsenanza.Nombre, Curso.Descripcion, Seccion.Descripcion, "
            "CursoEscolar.NombreCentro, CursoEscolar.Nombre, TRIM(IFNULL(Personal.Nombre,'') || ' ' || "
            "IFNULL(Personal.Apellido1,'') || ' ' || IFNULL(Personal.Apellido2,'')) "
            "FROM (SELECT ? AS idSeccion, ? AS idEvaluacion, ? AS idPersonal) AS Eleccion "
            "LEFT JOIN Seccion ON Seccion.IDSeccion=Eleccion.idSeccion "
            "LEFT JOIN Curso ON Seccion.codCurso=Curso.IDCurso "
            "LEFT JOIN TipoEnsenanza ON Curso.codTipoEnsenanza=TipoEnsenanza.IDTipoEnsenanza "
            "LEFT JOIN Seccion_NumEvaluacion ON Seccion_NumEvaluacion.codSeccion=Seccion.IDSeccion AND "
            "Seccion_NumEvaluacion.codNumEvaluacion=Eleccion.idEvaluacion "
            "LEFT JOIN NumEvaluacion ON NumEvaluacion.IDNumEvaluacion=Seccion_NumEvaluacion.codNumEvaluacion "
            "LEFT JOIN (SELECT Nombre, NombreCentro FROM CursoEscolar ORDER BY rowid LIMIT 1) AS CursoEscolar "
            "LEFT JOIN Personal ON Personal.IDPersonal=Eleccion.idPersonal LIMIT 1"),
        {e.seccion, e.evaluacion, e.idPersonal});
    c.evaluacion = rs.value(0).toString();
    c.tipoEnsenanza = rs.value(1).toString();
    c.curso = rs.value(2).toString();
    c.seccion = rs.value(3).toString();
    c.centro = rs.value(4).toString();
    c.cursoEscolar = rs.value(5).toString();
    c.profesor = rs.value(6).toString();
    return c;
}

// The ids of the first column of a query.
QList<qint32> Ids(plat::db::Recordset rs)
{
    QList<qint32> ids;
    for (; !rs.eof(); rs.moveNext())
        ids << rs.int32(0);
    return ids;
}

// Whether a pupil has, in the evaluation, a grade row or a pending-subject
// row for a subject: read once, for all the pupils, the first time a pupil
// without a graded row asks. A publication without pending tables has no
// pending-subject rows.
class FilasEvaluacion {
public:
    FilasEvaluacion(plat::db::Connection& con, const EleccionMaterias& e, const QString& alumnos)
        : m_con(con), m_evaluacion(e.evaluacion), m_alumnos(alumnos)
    {
    }

    bool Tiene(qint32 alumno, qint32 materia)
    {
        if (!m_leidas)
            Leer();
        return m_pares.contains(Clave(alumno, materia));
    }

private:
    void Leer()
    {
        m_leidas = true;
        plat::db::Recordset rs =
            m_con.execute(QStringLiteral("SELECT Final, IDNumEvaluacion FROM NumEvaluacion WHERE IDNumEvaluacion=?"),
                          {m_evaluacion});
        const QString acta = !rs.eof() && rs.int32(0) != 0 ? QStringLiteral("Acta") : QString();
        Anadir(m_con.execute(QStringLiteral("SELECT Alumno_MateriaDetalles.codAlumno, "
                                            "Alumno_MateriaDetalles.codMateriaDetalles FROM Evaluacion%1 INNER JOIN "
                                            "Alumno_MateriaDetalles ON Evaluacion%1.codAlumno_MateriaDetalles="
                                            "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles WHERE "
                                            "Evaluacion%1.CodNumEvaluacion=? AND Alumno_MateriaDetalles.codAlumno IN(%2)")
                                 .arg(acta, m_alumnos),
                             {m_evaluacion}));
        const QStringList tablas = m_con.tableNames();
        const auto hay = [&](const QString& t) { return tablas.contains(t, Qt::CaseInsensitive); };
        const QString pendientes = QStringLiteral("Evaluacion%1Pte").arg(acta);
        if (hay(QStringLiteral("AlumnoPte_MatDet")) && hay(pendientes))
            Anadir(m_con.execute(QStringLiteral("SELECT AlumnoPte_MatDet.codAlumno, AlumnoPte_MatDet.codMatDet FROM %1 "
                                                "INNER JOIN AlumnoPte_MatDet ON %1.codAlumnoPte_MatDet="
                                                "AlumnoPte_MatDet.IDAlumnoPte_MatDet WHERE %1.CodNumEvaluacion=? AND "
                                                "AlumnoPte_MatDet.codAlumno IN(%2)")
                                     .arg(pendientes, m_alumnos),
                                 {m_evaluacion}));
    }

    void Anadir(plat::db::Recordset rs)
    {
        for (; !rs.eof(); rs.moveNext())
            m_pares.insert(Clave(rs.int32(0), rs.int32(1)));
    }

    plat::db::Connection& m_con;
    qint32 m_evaluacion;
    QString m_alumnos;
    bool m_leidas = false;
    QSet<quint64> m_pares;
};

// A grade id of a row of LeerNotas, none for Null. A UNION names each of its
// values after the first statement's table: a value that is no number is
// named by the table and key of its own row, which the row carries.
std::optional<qint32> CodigoDeNotas(const plat::db::Recordset& rs, int columna)
{
    const QVariant valor = rs.value(columna);
    if (valor.isNull())
        return std::nullopt;
    return plat::db::convertNamingFailure(plat::db::toInt32, valor, [&] {
        plat::db::FieldOrigin origen = rs.fieldOrigin(columna);
        origen.table = rs.value(QStringLiteral("Tabla_")).toString();
        if (origen.column.isEmpty())
            origen.column = origen.name;
        origen.row =
            QStringLiteral("ID%1=%2").arg(origen.table, plat::db::describeValue(rs.value(QStringLiteral("Fila_"))));
        return origen;
    });
}

MateriaInforme Materia(const plat::db::Recordset& rs)
{
    return {rs.value(0).toString(), rs.value(1), rs.int32(2)};
}

// A subject's row of [Datos para Boletines], with the report's header texts.
void EscribirMateria(plat::db::Connection& con, qint32 posicion, const MateriaInforme& materia, const Cabecera& c)
{
    con.execute(QStringLiteral("INSERT INTO [Datos para Boletines] (IDBoletin, Evaluacion, Nombre, NombreTipoEnsenanza, "
                               "Curso, Seccion, LiteralMateria, LiteralNota, LiteralConcepto, LiteralProcedimiento, "
                               "LiteralActitud, LiteralObservacion, Centro, CursoEscolar, NombreProfesor) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {posicion, c.evaluacion, materia.nombre, c.tipoEnsenanza, c.curso, c.seccion, c.literales[0],
                 c.literales[1], c.literales[2], c.literales[3], c.literales[4], c.literales[5], c.centro,
                 c.cursoEscolar, c.profesor});
}

// A pupil's line of [Evaluacion Boletines], when he has one.
void EscribirFila(plat::db::Connection& con, const std::optional<FilaMateria>& f)
{
    if (!f)
        return;
    con.execute(QStringLiteral("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codEspecificarTipoMateria, codBoletin, "
                               "Materia, Nota, NotaConcepto, NotaProcedimiento, NotaActitud, NotaObservacion, "
                               "LiteralValorActitud, MedidasAdoptadas, LiteralValorActitud2) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                {f->idEvaluacion, f->tipoMateria, f->codBoletin, f->alumno, f->nota, f->concepto, f->procedimiento,
                 f->actitud, f->observacion, f->materia, f->medida, f->promocion});
}

} // namespace

// One build: the choice, and what its steps have read of the section. It
// starts with the header texts and the grades of the teaching type.
struct GeneradorMaterias::Construccion {
    Construccion(plat::db::Connection& con, const EleccionMaterias& e)
        : eleccion(e), cabecera(LeerCabecera(con, e)), notas(NotasPublicacion::LeerTipoEnsenanza(con, e.tipoEnsenanza))
    {
    }

    const EleccionMaterias& eleccion;
    Cabecera cabecera;
    NotasPublicacion notas;
    // Recovery only: the pupils and the subjects with a failed grade.
    QString condicionAlumnos, condicionMaterias;
    std::vector<AlumnoInforme> alumnos;
    QString listaAlumnos;
    std::vector<MateriaInforme> materias;
    // The subjects that hang under a listed one, by the id of that one.
    QHash<qint32, std::vector<MateriaInforme>> asociadas;
    QList<qint32> idsMaterias;   // of the listed subjects and of those under them
    // A pupil's first graded row in a subject, by (pupil, subject).
    QHash<quint64, NotasAlumno> notasAlumnos;
};

GeneradorMaterias::GeneradorMaterias(plat::db::Connection& conPublicacion, plat::db::Connection& conInformes,
                                     std::function<void()> ceder)
    : m_publicacion(conPublicacion), m_informes(conInformes), m_ceder(std::move(ceder))
{
}

void GeneradorMaterias::Ceder() const
{
    if (m_ceder)
        m_ceder();
}

int GeneradorMaterias::GenerarDatosMaterias(const EleccionMaterias& e)
{
    m_sinDescripcion = 0;
    Construccion c(m_publicacion, e);
    Ceder();
    if (!LeerSuspensos(c) || !LeerAlumnos(c) || !LeerMaterias(c))
        return 0;
    LeerAsociadas(c);
    if (!LeerNotas(c))
        return 0;
    EscribirMaterias(c);
    return 1;
}

bool GeneradorMaterias::LeerSuspensos(Construccion& c)
{
    const EleccionMaterias& e = c.eleccion;
    if (!e.soloSuspensos)
        return true;
    // Each id once, as DISTINCT gives them, with the key of a row that holds
    // it: an id that is no number names its row.
    const QString suspensos = QStringLiteral(
        "SELECT %1, Alumno_MateriaDetalles.IDAlumno_MateriaDetalles FROM Alumno INNER JOIN (Alumno_MateriaDetalles "
        "INNER JOIN (Evaluacion LEFT JOIN Nota ON Evaluacion.codNota=Nota.IDNota) ON "
        "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=Evaluacion.codAlumno_MateriaDetalles) ON "
        "Alumno.IDAlumno=Alumno_MateriaDetalles.codAlumno WHERE Alumno.codSeccion=? AND Nota.Aprobado=0 AND "
        "Evaluacion.codNumEvaluacion=? GROUP BY %1");
    const QList<qint32> alumnos =
        Ids(m_publicacion.execute(suspensos.arg(QStringLiteral("Alumno.IDAlumno")), {e.seccion, e.evaluacion}));
    Ceder();
    if (alumnos.isEmpty())
        return false;
    const QList<qint32> materias = Ids(m_publicacion.execute(
        suspensos.arg(QStringLiteral("Alumno_MateriaDetalles.codMateriaDetalles")), {e.seccion, e.evaluacion}));
    Ceder();
    if (materias.isEmpty())
        return false;
    c.condicionAlumnos = QStringLiteral(" AND Alumno.IDAlumno IN (%1)").arg(Lista(alumnos));
    c.condicionMaterias = QStringLiteral(" AND Alumno_Materia.codMateriaDetalles IN (%1)").arg(Lista(materias));
    return true;
}

bool GeneradorMaterias::LeerAlumnos(Construccion& c)
{
    // By number in the section or by their surnames and name run together
    // (a part that is Null counts as empty).
    const QString orden = c.eleccion.alfabetico ? NombresJuntosEnOrden() : QStringLiteral("Alumno.OrdenSeccion");
    plat::db::Recordset rs = m_publicacion.execute(
        QStringLiteral("SELECT Alumno.IDAlumno, Alumno.Nombre, Alumno.Apellido_1, Alumno.Apellido_2, "
                       "Alumno.OrdenSeccion, Alumno_NumEvaluacion.Promocion, "
                       "Alumno_NumEvaluacion.IDAlumno_NumEvaluacion FROM Alumno INNER JOIN Alumno_NumEvaluacion ON "
                       "Alumno.IDAlumno=Alumno_NumEvaluacion.codAlumno WHERE Alumno.codSeccion=? AND "
                       "Alumno_NumEvaluacion.codNumEvaluacion=?%1 ORDER BY %2, Alumno.IDAlumno")
            .arg(c.condicionAlumnos, orden),
        {c.eleccion.seccion, c.eleccion.evaluacion});
    Ceder();
    QList<qint32> ids;
    for (; !rs.eof(); rs.moveNext()) {
        c.alumnos.push_back({rs.int32(0), rs.value(1), rs.value(2), rs.value(3), rs.value(4), rs.int32OrNull(5)});
        ids << c.alumnos.back().id;
    }
    c.listaAlumnos = Lista(ids);
    return !c.alumnos.empty();
}

bool GeneradorMaterias::LeerMaterias(Construccion& c)
{
    plat::db::Recordset rs = m_publicacion.execute(
        QStringLiteral("SELECT DISTINCT Alumno_Materia.NombreMateria, Alumno_Materia.codEspecificarTipoMateria, "
                       "MateriaDetalles.IDMateriaDetalles FROM MateriaDetalles INNER JOIN (Alumno_Materia INNER JOIN "
                       "TipoMateria ON Alumno_Materia.codEspecificarTipoMateria=TipoMateria.codEspecificarTipoMateria) ON "
                       "MateriaDetalles.IDMateriaDetalles=Alumno_Materia.codMateriaDetalles WHERE "
                       "MateriaDetalles.codSeccion=? AND TipoMateria.codEspecificarTipoMateria IN (1,4)%1 ORDER BY "
                       "Alumno_Materia.codEspecificarTipoMateria, Alumno_Materia.NombreMateria, "
                       "MateriaDetalles.IDMateriaDetalles")
            .arg(c.condicionMaterias),
        {c.eleccion.seccion});
    Ceder();
    for (; !rs.eof(); rs.moveNext()) {
        c.materias.push_back(Materia(rs));
        c.idsMaterias << c.materias.back().id;
    }
    return !c.materias.empty();
}

void GeneradorMaterias::LeerAsociadas(Construccion& c)
{
    const EleccionMaterias& e = c.eleccion;
    if ((e.tipoEnsenanza != 1 && e.tipoEnsenanza != 2) || e.final)
        return;
    plat::db::Recordset rs = m_publicacion.execute(
        // Grouped as DISTINCT would give them, each with the rowid of a name
        // row that holds them (the table has no key): a subject it hangs
        // under that is no number names its row.
        QStringLiteral("SELECT Alumno_Materia.NombreMateria, Alumno_Materia.codEspecificarTipoMateria, "
                       "MateriaDetalles.IDMateriaDetalles, Alumno_Materia.codMateriaDetallesAsociada, "
                       "Alumno_Materia.rowid FROM Alumno_Materia INNER JOIN MateriaDetalles ON "
                       "Alumno_Materia.codMateriaDetalles=MateriaDetalles.IDMateriaDetalles WHERE "
                       "Alumno_Materia.codMateriaDetallesAsociada IN(%1) AND MateriaDetalles.codSeccion=? GROUP BY "
                       "1, 2, 3, 4 ORDER BY Alumno_Materia.codMateriaDetallesAsociada, Alumno_Materia.NombreMateria, "
                       "MateriaDetalles.IDMateriaDetalles")
            .arg(Lista(c.idsMaterias)),
        {e.seccion});
    Ceder();
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<MateriaInforme>& hijas = c.asociadas[rs.int32(3)];
        hijas.push_back(Materia(rs));
        c.idsMaterias << hijas.back().id;
    }
}

bool GeneradorMaterias::LeerNotas(Construccion& c)
{
    plat::db::Recordset rs = m_publicacion.execute(
        QStringLiteral(
            "SELECT Alumno_MateriaDetalles.codAlumno, Alumno_MateriaDetalles.codMateriaDetalles, Evaluacion.codNota, "
            "Evaluacion.codNotaR, Evaluacion.codNotaConcepto, Evaluacion.codNotaProcedimiento, Evaluacion.codNotaActitud, "
            "Evaluacion.codNotaObservacion, 0 AS RE_AC_DIV, Alumno_MateriaDetalles.codMateriaDetallesAsociada, "
            "Alumno_MateriaDetalles.Orden, Alumno_MateriaDetalles.IDAlumno_MateriaDetalles, 'Evaluacion' AS Tabla_, "
            "Evaluacion.IDEvaluacion AS Fila_ FROM Alumno_MateriaDetalles, Evaluacion WHERE "
            "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=Evaluacion.codAlumno_MateriaDetalles AND "
            "Evaluacion.codNumEvaluacion=?1 AND Alumno_MateriaDetalles.codAlumno IN(%1) AND "
            "Alumno_MateriaDetalles.codMateriaDetalles IN(%2) AND Evaluacion.codNota<>0 UNION SELECT "
            "Alumno_MateriaDetalles.codAlumno, Alumno_MateriaDetalles.codMateriaDetalles, EvaluacionActa.codNota, "
            "0 AS codNotaR, 0 AS codNotaConcepto, 0 AS codNotaProcedimiento, 0 AS codNotaActitud, "
            "EvaluacionActa.codNotaObservacion, RE_AC_DIV, Alumno_MateriaDetalles.codMateriaDetallesAsociada, "
            "Alumno_MateriaDetalles.Orden, Alumno_MateriaDetalles.IDAlumno_MateriaDetalles, 'EvaluacionActa', "
            "EvaluacionActa.IDEvaluacionActa FROM Alumno_MateriaDetalles, EvaluacionActa WHERE "
            "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=EvaluacionActa.codAlumno_MateriaDetalles AND "
            "EvaluacionActa.codNumEvaluacion=?1 AND Alumno_MateriaDetalles.codAlumno IN(%1) AND "
            "Alumno_MateriaDetalles.codMateriaDetalles IN(%2) AND EvaluacionActa.codNota<>0 ORDER BY "
            "Alumno_MateriaDetalles.codAlumno, Alumno_MateriaDetalles.Orden, "
            "Alumno_MateriaDetalles.codMateriaDetallesAsociada, Alumno_MateriaDetalles.codMateriaDetalles")
            .arg(c.listaAlumnos, Lista(c.idsMaterias)),
        {c.eleccion.evaluacion});
    Ceder();
    c.notasAlumnos.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        const quint64 clave = Clave(rs.int32(0), rs.int32(1));
        if (!c.notasAlumnos.contains(clave))
            c.notasAlumnos.insert(clave, {CodigoDeNotas(rs, 2), CodigoDeNotas(rs, 3), CodigoDeNotas(rs, 4),
                                          CodigoDeNotas(rs, 5), CodigoDeNotas(rs, 6), CodigoDeNotas(rs, 7),
                                          CodigoDeNotas(rs, 8)});
    }
    return !c.notasAlumnos.isEmpty();
}

void GeneradorMaterias::EscribirMaterias(const Construccion& c)
{
    const EleccionMaterias& e = c.eleccion;
    FilasEvaluacion filasEvaluacion(m_publicacion, e, c.listaAlumnos);
    FilasAlumnoMateria filas(c.notas, e.soloSuspensos,
                             [&](qint32 alumno, qint32 materia) { return filasEvaluacion.Tiene(alumno, materia); });
    const auto notasDe = [&](qint32 alumno, qint32 materia) -> const NotasAlumno* {
        const auto it = c.notasAlumnos.constFind(Clave(alumno, materia));
        return it == c.notasAlumnos.constEnd() ? nullptr : &*it;
    };

    // The row counter goes on across subjects and counts every pupil
    // visited, written or not.
    qint32 contador = 0;
    qint32 posicion = 0;
    for (const MateriaInforme& materia : c.materias) {
        EscribirMateria(m_informes, ++posicion, materia, c.cabecera);
        const auto hijas = c.asociadas.constFind(materia.id);
        for (const AlumnoInforme& alumno : c.alumnos) {
            ++contador;
            const NotasAlumno* propias = notasDe(alumno.id, materia.id);
            // Recovery only: a pupil who passed the subject is left out of
            // it, with the subjects under it.
            if (e.soloSuspensos && propias && filas.Aprobado(propias->nota))
                continue;
            EscribirFila(m_informes, filas.GenerarFilaAlumno(posicion, contador, materia, alumno, propias));
            if (hijas == c.asociadas.constEnd())
                continue;
            for (const MateriaInforme& hija : *hijas) {
                ++contador;
                EscribirFila(m_informes,
                             filas.GenerarFilaAlumno(posicion, contador, hija, alumno, notasDe(alumno.id, hija.id)));
            }
            Ceder();
        }
        Ceder();
    }
    m_sinDescripcion = filas.SinDescripcion();
}

} // namespace informes::materias
