/*
 * Builds the report cards of a choice. It reads the chosen pupil rows from the publication, one
 * per pupil and evaluation. For each row that gets a card, it writes a header row into [Datos para
 * Boletines] and has LineasBoletin write the subject lines under the same card number. LeerLectura
 * reads once, for all pupils, what the loop needs, and Consultas caches the lookups that repeat by
 * section or pupil. Progress is reported per row, and a cancel stops the build between rows.
 */
#include "GeneradorBoletines.h"
#include "LecturaBoletines.h"
#include "LineasBoletin.h"
#include "ProgresoBoletines.h"

#include "comun/MedidasApoyo.h"
#include "comun/NotasPublicacion.h"

#include "OrdenAlfabetico.h"

#include "db/Database.h"

#include <QDate>
#include <QHash>

#include <array>
#include <optional>

namespace informes::boletines {

namespace {

// The texts of the teaching type that every card of a build carries.
struct LiteralesTipo {
    QString sistema;                 // the grading system's name
    QString tiposMateria;            // the subject types of kinds 1 and 2, joined by "/"
    std::array<QString, 5> tiposNota; // the grade types of order 1 to 5 of kind 1
};

// Three reads for the teaching type: the subject-type names of kinds 1 and 2 in id order, e.g.
// rows "Troncal" and "Optativa" give "Troncal/Optativa"; the grade-type names by order; and one
// grading-system name.
LiteralesTipo LeerLiterales(plat::db::Connection& con, qint32 tipo)
{
    LiteralesTipo literales;
    QStringList nombres;
    plat::db::Recordset rs = con.execute(
        QStringLiteral("SELECT TIPOMATERIA.NOMBRE FROM TIPOENSENANZA INNER JOIN (SISTEMACALIFICACION INNER JOIN "
                       "TIPOMATERIA ON SISTEMACALIFICACION.IDSISTEMACALIFICACION = TIPOMATERIA.CODSISTEMACALIFICACION) "
                       "ON TIPOENSENANZA.IDTIPOENSENANZA = SISTEMACALIFICACION.CODTIPOENSENANZA WHERE "
                       "(TIPOMATERIA.CODESPECIFICARTIPOMATERIA = 1 OR TIPOMATERIA.CODESPECIFICARTIPOMATERIA=2) AND "
                       "TIPOENSENANZA.IDTIPOENSENANZA = ? ORDER BY TIPOMATERIA.IDTIPOMATERIA"),
        {tipo});
    for (; !rs.eof(); rs.moveNext())
        nombres << rs.value(0).toString();
    literales.tiposMateria = nombres.join(u'/');

    // The last row read for an order wins.
    rs = con.execute(QStringLiteral(
                         "SELECT NOMBRE,ORDEN,IDTIPONOTA FROM TIPONOTA WHERE TIPONOTA.MATERIA = -1 AND CODTIPOMATERIA "
                         "IN (SELECT IDTIPOMATERIA FROM TIPOENSENANZA INNER JOIN (SISTEMACALIFICACION INNER JOIN "
                         "TIPOMATERIA ON SISTEMACALIFICACION.IDSISTEMACALIFICACION = TIPOMATERIA.CODSISTEMACALIFICACION) ON "
                         "TIPOENSENANZA.IDTIPOENSENANZA = SISTEMACALIFICACION.CODTIPOENSENANZA WHERE "
                         "TIPOMATERIA.CODESPECIFICARTIPOMATERIA = 1 AND TIPOENSENANZA.IDTIPOENSENANZA = ?) "
                         "ORDER BY TIPONOTA.IDTIPONOTA"),
                     {tipo});
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 orden = rs.int32(1);
        // Orders outside 1 to 5 are dropped, and order 3 lands in tiposNota[2]; with two rows of
        // order 3, the one with the higher IDTIPONOTA is kept.
        if (orden >= 1 && orden <= 5)
            literales.tiposNota[size_t(orden - 1)] = rs.value(0).toString();
    }

    // The first grading system stored for the type is taken; without one, sistema stays empty.
    rs = con.execute(
        QStringLiteral("SELECT NOMBRE FROM SISTEMACALIFICACION WHERE CODTIPOENSENANZA = ? ORDER BY rowid LIMIT 1"), {tipo});
    if (!rs.eof())
        literales.sistema = rs.value(0).toString();
    return literales;
}

struct Tutor {
    QString apellido1, apellido2, nombre;
};

// Conditions joined by AND, each with its bound values.
struct Condiciones {
    QStringList partes;
    QVariantList valores;
    // An empty part is skipped together with its values, so a condition for every pupil adds no
    // term. Values are appended in the same order as the parts, keeping each '?' matched with its
    // value.
    void Y(const QString& parte, const QVariantList& v = {})
    {
        if (parte.isEmpty())
            return;
        partes << parte;
        valores << v;
    }
};

// A pupil's surnames and name run together, as the range compares them; a
// pupil who is not there bounds nothing.
QString NombresJuntos(plat::db::Connection& con, qint32 alumno)
{
    plat::db::Recordset rs =
        con.execute(QStringLiteral("SELECT Apellido_1,Apellido_2,Nombre FROM Alumno WHERE IDAlumno=?"), {alumno});
    if (rs.eof())
        return {};
    // The three fields are joined with no separator, e.g. "Garcia", "Lopez" and "Ana" give
    // "GarciaLopezAna".
    return rs.value(0).toString() + rs.value(1).toString() + rs.value(2).toString();
}

// The lookups of a build whose answer depends on the section or the pupil
// only, read once each.
class Consultas {
public:
    Consultas(plat::db::Connection& con, qint32 tipo) : m_con(con), m_tipo(tipo) {}

    QString Fecha(qint32 evaluacion, qint32 seccion)
    {
        const QPair<qint32, qint32> clave(evaluacion, seccion);
        // A missing row is cached too, as an empty string, so it is not asked for again.
        if (!m_fechas.contains(clave)) {
            plat::db::Recordset rs = m_con.execute(
                QStringLiteral("SELECT Fecha FROM Seccion_NumEvaluacion WHERE codNumEvaluacion=? AND codSeccion=?"),
                {evaluacion, seccion});
            m_fechas.insert(clave, rs.eof() ? QString() : FechaBoletin(rs.value(0)));
        }
        return m_fechas.value(clave);
    }

    // The section's tutor; without one, the first staff row of the
    // publication; without staff, empty names.
    Tutor TutorDe(qint32 seccion)
    {
        if (!m_tutores.contains(seccion)) {
            plat::db::Recordset rs = m_con.execute(
                QStringLiteral("SELECT Personal.Nombre, Personal.Apellido1, Personal.Apellido2 FROM Personal INNER JOIN "
                               "Seccion ON Personal.IDPersonal=Seccion.codTutor WHERE Seccion.IDSeccion=?"),
                {seccion});
            if (rs.eof())
                rs = m_con.execute(
                    QStringLiteral("SELECT Nombre, Apellido1, Apellido2 FROM Personal ORDER BY IDPersonal LIMIT 1"));
            Tutor tutor;
            if (!rs.eof())
                tutor = {rs.value(1).toString(), rs.value(2).toString(), rs.value(0).toString()};
            m_tutores.insert(seccion, tutor);
        }
        return m_tutores.value(seccion);
    }

    // The section's branch; in primary education "X" when no pupil of the
    // section takes a subject of kind 3 that hangs under no other.
    QString Rama(qint32 seccion, const QVariant& rama)
    {
        // Only teaching type 2 gets the check; any other type returns the section's Rama as it is.
        if (m_tipo != 2)
            return rama.toString();
        if (!m_sinValores.contains(seccion)) {
            plat::db::Recordset rs = m_con.execute(
                QStringLiteral("SELECT DISTINCT MateriaDetalles.CodSeccion FROM Alumno_Materia INNER JOIN "
                               "(MateriaDetalles INNER JOIN TipoMateria ON "
                               "TipoMateria.IDTipoMateria=MateriaDetalles.CodTipoMateria) ON "
                               "Alumno_Materia.codMateriaDetalles=MateriaDetalles.IDMateriaDetalles WHERE "
                               "MateriaDetalles.CodSeccion=? AND Alumno_Materia.CodMateriaDetallesAsociada=0 AND "
                               "TipoMateria.CodEspecificarTipoMateria=3 LIMIT 1"),
                {seccion});
            // True when the query found no such subject, which later turns the branch into "X".
            m_sinValores.insert(seccion, rs.eof());
        }
        return m_sinValores.value(seccion) ? QStringLiteral("X") : rama.toString();
    }

    // The support measure of the pupil's row in the section (its first row).
    QString Medida(qint32 seccion, qint32 alumno)
    {
        if (!m_medidas.contains(seccion)) {
            // operator[] creates the section's entry before reading, so a section without rows is
            // cached as empty and not read again.
            QHash<qint32, QString>& medidas = m_medidas[seccion];
            plat::db::Recordset rs = m_con.execute(
                QStringLiteral(
                    "SELECT CodAlumno, RE_AC_DIV, CodSeccion FROM Seccion_Alumno WHERE CodSeccion=? ORDER BY rowid"),
                {seccion});
            for (; !rs.eof(); rs.moveNext()) {
                const qint32 id = rs.int32(0);
                // Rows come in rowid order, so the first row of a pupil wins and later duplicates
                // are skipped; a pupil without a row gets an empty string.
                if (!medidas.contains(id))
                    medidas.insert(id, TextoMedida(rs.int32OrNull(1)));
            }
        }
        return m_medidas.value(seccion).value(alumno);
    }

private:
    plat::db::Connection& m_con;
    qint32 m_tipo;
    QHash<QPair<qint32, qint32>, QString> m_fechas;
    QHash<qint32, Tutor> m_tutores;
    QHash<qint32, bool> m_sinValores;
    QHash<qint32, QHash<qint32, QString>> m_medidas;
};

// The pupils and evaluations of the choice; the range compares the surnames
// and name run together, both bounds included.
Condiciones CondicionesEleccion(plat::db::Connection& con, const EleccionBoletin& eleccion)
{
    Condiciones donde;
    donde.Y(eleccion.alumnos.Sql(), eleccion.alumnos.Valores());
    // Both bounds compare the same run-together form that NombresJuntos builds, so a pupil chosen
    // as "desde" or "hasta" is itself included.
    const QString juntos = NombresJuntosEnOrden();
    if (eleccion.desdeAlumno)
        donde.Y(juntos + QStringLiteral(" >= ?"), {NombresJuntos(con, *eleccion.desdeAlumno)});
    if (eleccion.hastaAlumno)
        donde.Y(juntos + QStringLiteral(" <= ?"), {NombresJuntos(con, *eleccion.hastaAlumno)});
    if (eleccion.evaluacion)
        donde.Y(QStringLiteral("NumEvaluacion.IDNumEvaluacion = ?"), {*eleccion.evaluacion});
    // The Final condition is always added: -1 for "Finales", 0 for ordinary evaluations. This
    // keeps the WHERE clause of LeerAlumnos from ever being empty.
    donde.Y(QStringLiteral("NumEvaluacion.Final=?"), {eleccion.finales ? -1 : 0});
    return donde;
}

// The pupil rows of the choice, one per pupil and evaluation, in the order
// of the listing.
plat::db::Recordset LeerAlumnos(plat::db::Connection& con, const EleccionBoletin& eleccion)
{
    const Condiciones donde = CondicionesEleccion(con, eleccion);
    // Alphabetical order follows the surnames and the name; otherwise the pupil's number in the
    // section decides.
    const QString orden = eleccion.alfabetico
                              ? QStringList{EnOrdenAlfabetico(QStringLiteral("Alumno.Apellido_1")),
                                            EnOrdenAlfabetico(QStringLiteral("Alumno.Apellido_2")),
                                            EnOrdenAlfabetico(QStringLiteral("Alumno.Nombre"))}
                                    .join(u',')
                              : QStringLiteral("Alumno.OrdenSeccion ASC");
    // After the chosen order, IDAlumno keeps each pupil's rows together even when two pupils share
    // a name, and NumEvaluacion.Orden puts that pupil's evaluations in sequence.
    return con.execute(
        QStringLiteral(
            "SELECT Seccion.IDSeccion, Seccion.Descripcion AS Seccion, Seccion.Rama, Seccion.Seguimiento, "
            "Curso.Descripcion AS Curso, Alumno.Apellido_1, Alumno.Apellido_2, Alumno.Nombre, Alumno.OrdenSeccion, "
            "Alumno.IDAlumno, Alumno_NumEvaluacion.codNumEvaluacion, Alumno_NumEvaluacion.Retrasos, "
            "Alumno_NumEvaluacion.Ausencias, Alumno_NumEvaluacion.Promocion, Alumno_NumEvaluacion.codNotaObservacion, "
            "NumEvaluacion.Final, NumEvaluacion.Descripcion AS Evaluacion, NumEvaluacion.IDNumEvaluacion, "
            "Alumno_NumEvaluacion.IDAlumno_NumEvaluacion FROM Curso INNER JOIN (Seccion INNER JOIN "
            "(Alumno INNER JOIN (Alumno_NumEvaluacion INNER JOIN NumEvaluacion ON "
            "Alumno_NumEvaluacion.codNumEvaluacion=NumEvaluacion.IDNumEvaluacion) ON "
            "Alumno_NumEvaluacion.codAlumno=Alumno.IDAlumno) ON Seccion.IDSeccion=Alumno.codSeccion) ON "
            "Curso.IDCurso=Seccion.codCurso WHERE %1 ORDER BY %2, Alumno.IDAlumno, NumEvaluacion.Orden, "
            "NumEvaluacion.IDNumEvaluacion")
            .arg(donde.partes.join(QStringLiteral(" AND ")), orden),
        donde.valores);
}

// What the build needs of its pupils, read once for all of them; the pupil
// rows are left on their first row.
LecturaBoletines LeerLectura(plat::db::Connection& con, plat::db::Recordset& alumnos, const EleccionBoletin& eleccion)
{
    QList<qint32> idsAlumnos, idsEvaluaciones;
    // The distinct ids are collected in the order the rows first give them.
    for (; !alumnos.eof(); alumnos.moveNext()) {
        const qint32 alumno = alumnos.int32(QStringLiteral("IDAlumno"));
        const qint32 evaluacion = alumnos.int32(QStringLiteral("codNumEvaluacion"));
        if (!idsAlumnos.contains(alumno))
            idsAlumnos << alumno;
        if (!idsEvaluaciones.contains(evaluacion))
            idsEvaluaciones << evaluacion;
    }
    // The generation loop walks the same recordset afterwards, so it must start again from the
    // first row.
    alumnos.moveFirst();
    return LecturaBoletines(con, idsAlumnos, idsEvaluaciones, eleccion.finales, eleccion.soloSuspensos);
}

// The pupil's name as the progress shows it: "surnames, name".
QString NombreProgreso(const plat::db::Recordset& alumno)
{
    // trimmed drops the trailing space when there is no second surname: "Garcia" and "" give
    // "Garcia, Ana".
    return (alumno.value(QStringLiteral("Apellido_1")).toString() + u' '
            + alumno.value(QStringLiteral("Apellido_2")).toString())
               .trimmed()
           + QStringLiteral(", ") + alumno.value(QStringLiteral("Nombre")).toString();
}

// The header rows of the cards of a build: what every card carries, and
// what the section and the pupil add.
class CabecerasBoletin {
public:
    CabecerasBoletin(plat::db::Connection& publicacion, plat::db::Connection& informes, const EleccionBoletin& eleccion,
                     const NotasPublicacion& notas)
        : m_informes(informes), m_eleccion(eleccion), m_notas(notas),
          m_literales(LeerLiterales(publicacion, eleccion.tipoEnsenanza)), m_consultas(publicacion, eleccion.tipoEnsenanza)
    {
    }

    // The [Datos para Boletines] row numbered boletin for the pupil row
    // that alumno stands on.
    void Escribir(qint32 boletin, const plat::db::Recordset& alumno)
    {
        const qint32 seccion = alumno.int32(QStringLiteral("IDSeccion"));
        const qint32 idAlumno = alumno.int32(QStringLiteral("IDAlumno"));
        const NotaPublicacion* observacion =
            m_notas.Buscar(alumno.int32(QStringLiteral("codNotaObservacion")));
        const Tutor tutor = m_consultas.TutorDe(seccion);
        // Teaching type 3 fills the ciclo1 to ciclo3 columns with "1º", "2º" and "3º"; other types
        // leave them empty.
        const bool eso = m_eleccion.tipoEnsenanza == 3;
        // The unused free columns are written as empty literals. The tutor's names fill both the
        // tutor and the profesor columns.
        m_informes.execute(
            QStringLiteral(
                "INSERT INTO [Datos para Boletines] (IDBoletin, idalumno, Centro, CursoEscolar, NombreProfesor, "
                "libre06, libre07, libre08, Evaluacion, fecha, apellido1, apellido2, Nombre, libre14, numero, "
                "NombreTipoEnsenanza, Curso, Seccion, rama, tutorapellido1, tutorapellido2, tutornombre, libre23, "
                "libre24, libre25, libre26, ausencias, retrasos, profesorapellido1, profesorapellido2, "
                "profesornombre, observacion, promocion, sistemacalificacion, LiteralMateria, LiteralNota, "
                "LiteralConcepto, LiteralProcedimiento, LiteralActitud, LiteralObservacion, ciclo1, ciclo2, ciclo3, "
                "medidas) VALUES (?,?,'','','','','','',?,?,?,?,?,'',?,?,?,?,?,?,?,?,'','','','',?,?,?,?,?,?,?,?,?,"
                "?,?,?,?,?,?,?,?,?)"),
            {boletin,
             idAlumno,
             alumno.value(QStringLiteral("Evaluacion")).toString(),
             m_consultas.Fecha(alumno.int32(QStringLiteral("codNumEvaluacion")), seccion),
             alumno.value(QStringLiteral("Apellido_1")).toString(),
             alumno.value(QStringLiteral("Apellido_2")).toString(),
             alumno.value(QStringLiteral("Nombre")).toString(),
             alumno.value(QStringLiteral("OrdenSeccion")),
             m_eleccion.nombreTipoEnsenanza,
             alumno.value(QStringLiteral("Curso")).toString(),
             alumno.value(QStringLiteral("Seccion")).toString(),
             m_consultas.Rama(seccion, alumno.value(QStringLiteral("Rama"))),
             tutor.apellido1,
             tutor.apellido2,
             tutor.nombre,
             alumno.value(QStringLiteral("Ausencias")),
             alumno.value(QStringLiteral("Retrasos")),
             tutor.apellido1,
             tutor.apellido2,
             tutor.nombre,
             observacion ? observacion->descripcion : QString(),
             alumno.value(QStringLiteral("Promocion")),
             m_literales.sistema,
             m_literales.tiposMateria,
             m_literales.tiposNota[0],
             m_literales.tiposNota[1],
             m_literales.tiposNota[2],
             m_literales.tiposNota[3],
             m_literales.tiposNota[4],
             eso ? QStringLiteral("1º") : QString(),
             eso ? QStringLiteral("2º") : QString(),
             eso ? QStringLiteral("3º") : QString(),
             m_consultas.Medida(seccion, idAlumno)});
    }

private:
    plat::db::Connection& m_informes;
    const EleccionBoletin& m_eleccion;
    const NotasPublicacion& m_notas;
    const LiteralesTipo m_literales;
    Consultas m_consultas;
};

} // namespace

// Date values are formatted as dd/MM/yyyy. Text is tried against three formats on its first ten
// characters, so "yyyy-MM-dd hh:mm:ss" text matches the second one. Text that matches none is
// returned trimmed as it is.
QString FechaBoletin(const QVariant& fecha)
{
    if (fecha.isNull())
        return {};
    if (fecha.typeId() == QMetaType::QDate || fecha.typeId() == QMetaType::QDateTime)
        return fecha.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString texto = fecha.toString().trimmed();
    for (const QString& formato : {QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy-MM-dd"),
                                   QStringLiteral("dd/MM/yyyy")}) {
        const QDate dia = QDate::fromString(texto.left(10), formato);
        if (dia.isValid())
            return dia.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return texto;
}

// The row counter is held by reference and handed to LineasBoletin, so the caller sees the value
// it leaves.
GeneradorBoletines::GeneradorBoletines(plat::db::Connection& conPublicacion, plat::db::Connection& conInformes,
                                       qint32& contadorFilas)
    : m_publicacion(conPublicacion), m_informes(conInformes), m_contador(contadorFilas)
{
}

bool GeneradorBoletines::GenerarBoletines(const EleccionBoletin& eleccion, ProgresoBoletines& progreso)
{
    progreso.Empezar();
    // Terminar runs on every way out of the method, including a cancel or a throw.
    struct Fin {
        ProgresoBoletines& progreso;
        ~Fin() { progreso.Terminar(); }
    } fin{progreso};

    plat::db::Recordset alumnos = LeerAlumnos(m_publicacion, eleccion);
    // This walks every pupil row once and rewinds before the loop starts.
    const LecturaBoletines lectura = LeerLectura(m_publicacion, alumnos, eleccion);
    const NotasPublicacion notas = NotasPublicacion::Leer(m_publicacion);
    CabecerasBoletin cabeceras(m_publicacion, m_informes, eleccion, notas);
    LineasBoletin lineas(m_publicacion, m_informes, notas,
                         {eleccion.tipoEnsenanza, eleccion.recuperacion || eleccion.soloSuspensos}, m_contador);

    const int total = alumnos.recordCount();
    progreso.Alumnos(total);
    qint32 boletin = 0;
    // posicion counts every row from 1, skipped ones too, so the progress reaches total.
    for (int posicion = 1; !alumnos.eof(); alumnos.moveNext(), ++posicion) {
        progreso.Alumno(NombreProgreso(alumnos), posicion, total);
        progreso.Ceder();
        const qint32 alumno = alumnos.int32(QStringLiteral("IDAlumno"));
        const qint32 evaluacion = alumnos.int32(QStringLiteral("codNumEvaluacion"));
        // In final evaluations only a pupil evaluated gets a card.
        if (!eleccion.finales || lectura.Evaluado(alumno, evaluacion)) {
            // boletin grows only when a card is written, so cards are numbered 1, 2, 3 without
            // gaps even when final rows are skipped. The same number ties the subject lines to
            // their header.
            cabeceras.Escribir(++boletin, alumnos);
            lineas.GenerarMateriasAlumno(alumno, evaluacion, alumnos.int32(QStringLiteral("Final")) != 0,
                                         boletin, lectura, progreso);
            progreso.Ceder();
            if (progreso.Cancelado())
                return false;
        }
        // The cancel is checked again for every row, so a run of skipped final rows can be stopped
        // too.
        progreso.Ceder();
        if (progreso.Cancelado())
            return false;
    }
    // The build succeeds when the header table holds at least one row after the loop; a choice
    // with nobody in it returns false.
    return !m_informes.execute(QStringLiteral("SELECT IDBoletin FROM [Datos para Boletines] LIMIT 1")).eof();
}

} // namespace informes::boletines
