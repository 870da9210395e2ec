/*
 * Builds the main evaluation summary by reading from the publication connection and writing into
 * the report tables. ConstructorResumen::Generar runs its steps in a fixed order: evaluations,
 * sections, optional recovery filters, subject types, subjects split into page blocks, grade
 * descriptions, pupils, their grade rows, then the pupil and failure rows of each block, and last
 * the held-back subject and header rows of the blocks that were not discarded. Any step that finds
 * nothing returns SinDatos at once. The failure records are seeded per block, subject and
 * evaluation, passed to FilaAlumnoResumen, and their bytSusp values are written by
 * EscribirSuspensos.
 */
#include "ResumenPrincipal.h"
#include "ConsultasResumen.h"
#include "DepuracionResumen.h"
#include "FilaAlumnoResumen.h"
#include "RegistrosSuspensos.h"
#include "ValoresMaterias.h"

#include "OrdenAlfabetico.h"
#include "cConfiguracion.h"

#include "db/Database.h"

#include <QHash>

#include <vector>

namespace informes {

namespace {

// A section shows at most two page blocks of subjects.
constexpr int BloquesPorSeccion = 2;

// Names of the four report tables the builder writes, passed to InsertarFila as table names.
const QString TablaCabecera = QStringLiteral("104 ResumenEvaluacion");
const QString TablaMaterias = QStringLiteral("104 ResumenEvaluacion Materias");
const QString TablaAlumnos = QStringLiteral("104 ResumenEvaluacion Alumnos");
const QString TablaSuspensos = QStringLiteral("104 ResumenEvaluacion MatSusp");

// One evaluation from ConsultaEvaluaciones; its final value decides which id list and which grade
// recordset it uses.
struct Evaluacion {
    qint32 id = 0;
    QString nombre;
    qint32 final = 0;   // as NumEvaluacion holds it: -1 final, 0 ordinary, anything else neither
};

// A page block: its rows are held back until every pupil row is written, so
// that the blocks of a section left without pupils can be dropped.
struct Bloque {
    // A global block number taken from the caller's counter, so numbering continues across builds
    // that share that counter.
    qint32 numero = 0;
    qint32 seccion = 0;
    QVariantList materias;
    QVariantList cabecera;
    ListaIds idsMaterias;
    // Set in EscribirFilas when the section's pupil filter matches no row; a discarded block's
    // held subject and header rows are never inserted.
    bool descartado = false;
};

class ConstructorResumen {
public:
    // Keeps references to the context's connections, the wizard's choices and the caller's block
    // counter, so all of them must outlive the builder; only tipos is held as a copy.
    ConstructorResumen(const ContextoResumen& ctx, const ListaIds& tipos, qint32& bloque)
        : m_ctx(ctx), m_pub(ctx.conPublicacion), m_inf(ctx.conInformes), m_e(ctx.eleccion), m_tipos(tipos),
          m_bloque(bloque)
    {
    }

    int Generar()
    {
        if (!LeerEvaluaciones())
            return SinDatos;
        m_secciones = SeccionesConDatos(m_pub, m_e, m_tipos, m_todas);
        if (m_secciones.isEmpty())
            return SinDatos;
        if (m_e.recuperacion && !FiltrosRecuperacion())
            return SinDatos;
        LeerTiposMateria();
        plat::db::Recordset materias = m_pub.execute(ConsultaMaterias());
        if (materias.recordCount() <= 0)
            return SinDatos;
        m_idsMaterias = IdsDe(materias, QStringLiteral("CODMATERIADETALLES"));
        // Recorded before PrepararBloques advances m_bloque. Blocks numbered from here on belong
        // to this build, and only these can be discarded. For example, with bloque 4 on entry,
        // this build's blocks start at 5.
        const qint32 primerBloque = m_bloque + 1;
        PrepararBloques(materias);
        LeerDescripcionesNotas();
        plat::db::Recordset alumnos = m_pub.execute(ConsultaAlumnos());
        if (alumnos.recordCount() <= 0)
            return SinDatos;
        m_idsAlumnos = IdsDe(alumnos, QStringLiteral("IDALUMNO"));
        LeerNotas();
        EscribirFilas(alumnos, primerBloque);
        // Subject rows go in before header rows, and both only after all pupil rows, because a
        // block is only known to be discarded once its section's pupils have been filtered.
        for (const Bloque& b : m_bloques)
            if (!b.descartado)
                InsertarFila(m_inf, TablaMaterias, b.materias);
        for (const Bloque& b : m_bloques)
            if (!b.descartado)
                InsertarFila(m_inf, TablaCabecera, b.cabecera);
        DepurarAlumnosResumen(m_inf, m_pub, m_e);
        return HayDatos;
    }

private:
    // The evaluations of the build: ordinary ones (O), final ones (F), and
    // all of them, ordinary first (A).
    bool LeerEvaluaciones()
    {
        plat::db::Recordset rs = m_pub.execute(ConsultaEvaluaciones(m_e, m_tipos));
        for (; !rs.eof(); rs.moveNext()) {
            const Evaluacion e{Id(rs, QStringLiteral("IDNUMEVALUACION")),
                               rs.value(QStringLiteral("DESCRIPCION")).toString(),
                               Id(rs, QStringLiteral("FINAL"))};
            m_evaluaciones.push_back(e);
            // -1 goes to the finals and 0 to the ordinary evaluations. Any other value stays in
            // m_evaluaciones but joins neither list, so m_todas leaves it out.
            if (e.final == -1)
                m_finales << e.id;
            else if (e.final == 0)
                m_ordinarias << e.id;
        }
        // Ordinary ids come first, then final ones: ordinary 3 and 4 with final 7 give 3, 4, 7.
        m_todas = m_ordinarias + m_finales;
        return !m_todas.isEmpty();
    }

    // In recovery mode only pupils who failed a grade, and only subjects
    // someone failed, in the ordinary grade rows of the build's evaluations.
    bool FiltrosRecuperacion()
    {
        // Nota.Aprobado=0 in the WHERE drops the LEFT JOIN rows that have no grade, so only graded
        // failures count. Both queries below share this FROM clause, so the pupils and the
        // subjects come from the same failure rows.
        const QString desde = QStringLiteral(
            "FROM Alumno INNER JOIN ((Alumno_MateriaDetalles INNER JOIN MateriaDetalles ON "
            "Alumno_MateriaDetalles.codMateriaDetalles=MateriaDetalles.IDMateriaDetalles) INNER JOIN (Evaluacion LEFT "
            "JOIN Nota ON Evaluacion.codNota=Nota.IDNota) ON "
            "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=Evaluacion.codAlumno_MateriaDetalles) ON "
            "Alumno.IDAlumno=Alumno_MateriaDetalles.codAlumno WHERE Alumno.codSeccion IN(%1) AND Nota.Aprobado=0 AND "
            "Evaluacion.codNumEvaluacion IN (%2)")
                                  .arg(TextoIds(m_secciones), TextoIds(m_todas));
        plat::db::Recordset rs = m_pub.execute(QStringLiteral("SELECT DISTINCT IDAlumno ") + desde);
        if (rs.recordCount() <= 0)
            return false;
        // The clause begins with " AND " so that ConsultaAlumnos can append it directly after
        // "WHERE 1=1 ".
        m_clausulaAlumnos = QStringLiteral(" AND Alumno.IDAlumno IN (") + TextoIds(IdsDe(rs, QStringLiteral("IDALUMNO")))
            + QStringLiteral(")");
        rs = m_pub.execute(QStringLiteral("SELECT DISTINCT Alumno_MateriaDetalles.codMateriaDetalles ") + desde);
        if (rs.recordCount() <= 0)
            return false;
        // In ConsultaMaterias this clause sits directly before "AND", which still parses after its
        // closing parenthesis; when it is empty, the query is unchanged.
        m_clausulaMaterias = QStringLiteral(" AND MateriaDetalles.IDMateriaDetalles IN (")
            + TextoIds(IdsDe(rs, QStringLiteral("CODMATERIADETALLES"))) + QStringLiteral(")");
        return true;
    }

    // The name of each teaching type's ordinary subject type; the first
    // one when a type has several, none when it has none.
    void LeerTiposMateria()
    {
        plat::db::Recordset rs = m_pub.execute(
            QStringLiteral("SELECT SistemaCalificacion.codTipoEnsenanza, TipoMateria.Nombre FROM TipoMateria INNER JOIN "
                           "SistemaCalificacion ON TipoMateria.codSistemaCalificacion="
                           "SistemaCalificacion.IDSistemaCalificacion WHERE TipoMateria.codEspecificarTipoMateria IN (1) "
                           "AND SistemaCalificacion.codTipoEnsenanza IN (%1) ORDER BY SistemaCalificacion.codTipoEnsenanza")
                .arg(TextoIds(m_tipos)));
        for (; !rs.eof(); rs.moveNext()) {
            const qint32 tipo = Id(rs, QStringLiteral("CODTIPOENSENANZA"));
            // Only the first row read for each teaching type is kept; later rows for the same type
            // are skipped.
            if (!m_tiposMateria.contains(tipo))
                m_tiposMateria.insert(tipo, rs.value(QStringLiteral("NOMBRE")).toString());
        }
    }

    // Only subject kinds 1 and 4 are listed, ordered by section and then by each section's Orden.
    // PrepararBloques relies on this order when it filters by section and takes the rows in turn.
    QString ConsultaMaterias() const
    {
        return QStringLiteral(
                   "SELECT Seccion_MateriaDetalles.codSeccion, Materia.Abreviatura, Materia.Nombre, "
                   "Materia.DescripcionCorta, Seccion_MateriaDetalles.codMateriaDetalles, "
                   "TipoMateria.codEspecificarTipoMateria FROM Seccion_MateriaDetalles INNER JOIN (MateriaDetalles "
                   "INNER JOIN (Materia INNER JOIN TipoMateria ON Materia.codTipoMateria=TipoMateria.IDTipoMateria) "
                   "ON MateriaDetalles.codMateria=Materia.IDMateria) ON "
                   "Seccion_MateriaDetalles.codMateriaDetalles=MateriaDetalles.IDMateriaDetalles "
                   "WHERE Seccion_MateriaDetalles.codSeccion IN(%1) %2AND TipoMateria.codEspecificarTipoMateria IN(1,4) "
                   "ORDER BY Seccion_MateriaDetalles.codSeccion, Seccion_MateriaDetalles.Orden")
            .arg(TextoIds(m_secciones), m_clausulaMaterias);
    }

    // One block per section, a second one for a section with more than 15
    // subjects; subjects after the 30th are not shown.
    void PrepararBloques(plat::db::Recordset& materias)
    {
        // The header values are the same for every block of a section; only the block number
        // placed in front of them differs.
        plat::db::Recordset secciones = SeccionesDelResumen(m_pub, m_secciones);
        const cConfiguracion& configuracion = objConfiguracion();
        for (; !secciones.eof(); secciones.moveNext()) {
            const qint32 seccion = Id(secciones, QStringLiteral("IDSECCION"));
            const QString nombreSeccion = secciones.value(QStringLiteral("SDESCRIPCION")).toString();
            const QVariantList cabecera{
                seccion,
                configuracion.strNombreCentro(),
                configuracion.strNombreCursoEscolar(),
                secciones.value(QStringLiteral("NOMBRE")).toString(),
                secciones.value(QStringLiteral("CDESCRIPCION")).toString(),
                nombreSeccion,
                m_tiposMateria.value(Id(secciones, QStringLiteral("IDTIPOENSENANZA"))),
                QString(),   // no teacher is chosen: the summary is the whole section's
            };
            // Narrows the shared subject recordset to this section. ValoresMaterias then consumes
            // its rows in order, leaving the cursor where a second block would start.
            materias.setFilter(QStringLiteral("CODSECCION=") + QString::number(seccion));
            const int cuantas = materias.recordCount();
            // Block 0 always exists; block 1 exists only when the section has more than 15
            // subjects. For example, 22 subjects give blocks of 15 and 7 columns, while 40 give
            // two blocks of 15 and the remaining 10 are cut.
            for (int b = 0; b < BloquesPorSeccion && (b == 0 || cuantas > b * MateriasPorBloque); ++b) {
                Bloque bloque;
                // Advances the caller's counter, so it ends on the last block number used.
                bloque.numero = ++m_bloque;
                bloque.seccion = seccion;
                const FilaMaterias fila = ValoresMaterias(bloque.numero, materias);
                bloque.materias = fila.valores;
                bloque.idsMaterias = fila.ids;
                // The header row is the block number followed by the section's eight values.
                bloque.cabecera = QVariantList{bloque.numero} + cabecera;
                // Seeds one failure record for each subject column of the block and each
                // evaluation of the build, keyed by block number; Anadir drops any repeated key.
                for (qint32 materia : fila.ids)
                    for (qint32 evaluacion : m_todas) {
                        cMatSusp r;
                        r.lngIDMateria = materia;
                        r.lngIDEvaluacion = evaluacion;
                        r.lngIDSeccion = seccion;
                        r.lngCodOrden = bloque.numero;
                        m_registros.Anadir(r);
                    }
                m_bloques.push_back(bloque);
            }
            // Reported once per section, after its blocks are made, when subjects beyond the 30th
            // were left out.
            if (cuantas > BloquesPorSeccion * MateriasPorBloque)
                m_ctx.Cortada(nombreSeccion);
        }
    }

    // Text and pass of every grade of the build's teaching types and of the
    // teacher's other types, 1 and 2 as well when the build holds one of them.
    void LeerDescripcionesNotas()
    {
        // For example, tipos {2} with tiposResto {5} reads the grades of types 1, 2 and 5.
        ListaIds tipos = m_tipos;
        if (m_tipos.contains(1) || m_tipos.contains(2))
            tipos = Union(tipos, {1, 2});
        tipos = Union(tipos, m_e.tiposResto);
        plat::db::Recordset rs = m_pub.execute(
            QStringLiteral("SELECT Nota.IDNota, Nota.Descripcion, Nota.Abreviatura, Nota.Aprobado, "
                           "TipoMateria.codEspecificarTipoMateria FROM Nota, SistemaCalificacion, TipoNota, "
                           "TipoEnsenanza, TipoMateria WHERE Nota.codSistemaCalificacion="
                           "SistemaCalificacion.IDSistemaCalificacion AND SistemaCalificacion.codTipoEnsenanza="
                           "TipoEnsenanza.IDTipoEnsenanza AND Nota.codTipoNota=TipoNota.IDTipoNota AND "
                           "TipoNota.codTipoMateria=TipoMateria.IDTipoMateria AND "
                           "TipoMateria.codEspecificarTipoMateria IN(1,4) AND SistemaCalificacion.codTipoEnsenanza IN(%1)")
                .arg(TextoIds(tipos)));
        // With no grade rows, m_descripciones stays empty and does not even hold the entry for 0.
        if (rs.eof())
            return;
        // Id 0 stands for no grade: empty text, not passed.
        m_descripciones.insert(0, {QString(), QStringLiteral("NO")});
        // aprueba carries over between rows: a row whose Aprobado is neither -1 nor 0 takes the
        // value of the row before it, or NO if it is the first row.
        QString aprueba = QStringLiteral("NO");
        for (; !rs.eof(); rs.moveNext()) {
            const qint32 id = Id(rs, QStringLiteral("IDNOTA"));
            const qint32 aprobado = Id(rs, QStringLiteral("APROBADO"));
            if (aprobado == -1)
                aprueba = QStringLiteral("SI");
            else if (aprobado == 0)
                aprueba = QStringLiteral("NO");
            const QString texto = Id(rs, QStringLiteral("CODESPECIFICARTIPOMATERIA")) == 4
                                      ? rs.value(QStringLiteral("DESCRIPCION")).toString()
                                      : rs.value(QStringLiteral("ABREVIATURA")).toString();
            // A grade id met twice keeps the text and pass value from its first row.
            if (!m_descripciones.contains(id))
                m_descripciones.insert(id, {texto, aprueba});
        }
    }

    QString ConsultaAlumnos() const
    {
        // Either alphabetical order or the section's own order, always applied after teaching
        // type, course and section.
        const QString orden = m_e.alfabetico ? NombresJuntosEnOrden()
                                             : QStringLiteral("Alumno.OrdenSeccion");
        // A row per pupil, each once.
        return QStringLiteral(
                   "SELECT Alumno.IDAlumno, Alumno.Nombre, Alumno.Apellido_1, Alumno.Apellido_2, Alumno.codSeccion, "
                   "Alumno.OrdenSeccion, curso.codTipoEnsenanza, Alumno.codCurso FROM Alumno INNER JOIN Curso ON "
                   "Alumno.codCurso=Curso.IDCurso WHERE 1=1 %1AND codSeccion IN(%2) "
                   "ORDER BY curso.codTipoEnsenanza, Alumno.codCurso, Alumno.codSeccion, %3")
            .arg(m_clausulaAlumnos.isEmpty() ? QString() : m_clausulaAlumnos + u' ', TextoIds(m_secciones), orden);
    }

    // The grade rows of the build, read once and narrowed per pupil and
    // subject, each with its key: a grade that is no number names its row.
    void LeerNotas()
    {
        const QString alumnos = TextoIds(m_idsAlumnos), materias = TextoIds(m_idsMaterias);
        // Each recordset is queried only when its kind of evaluation exists. Otherwise it stays
        // default-constructed, and EscribirFilas never filters it, because no evaluation of that
        // kind is in m_evaluaciones.
        if (!m_ordinarias.isEmpty())
            m_notasOrdinarias = m_pub.execute(
                QStringLiteral("SELECT DISTINCT Alumno_MateriaDetalles.codAlumno, Alumno_MateriaDetalles.codMateriaDetalles, "
                               "Evaluacion.codNumEvaluacion, Evaluacion.codNota, Evaluacion.codNotaR, "
                               "Evaluacion.codNotaActitud, Evaluacion.codNotaActitudR, Seccion_Alumno.codSeccion, "
                               "Evaluacion.IDEvaluacion FROM "
                               "Alumno_MateriaDetalles, Evaluacion, Seccion_Alumno WHERE "
                               "Alumno_MateriaDetalles.codAlumno=Seccion_Alumno.codAlumno AND "
                               "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=Evaluacion.codAlumno_MateriaDetalles AND "
                               "Evaluacion.codNumEvaluacion IN(%1) AND Alumno_MateriaDetalles.codAlumno IN(%2) AND "
                               "Alumno_MateriaDetalles.codMateriaDetalles IN(%3)AND Evaluacion.codNota<>-1 ORDER BY "
                               "Seccion_Alumno.codSeccion, Alumno_MateriaDetalles.codAlumno, Evaluacion.codNumEvaluacion, "
                               "Alumno_MateriaDetalles.codMateriaDetalles")
                    .arg(TextoIds(m_ordinarias), alumnos, materias));
        if (!m_finales.isEmpty())
            m_notasFinales = m_pub.execute(
                QStringLiteral("SELECT DISTINCT Alumno_MateriaDetalles.codAlumno, Alumno_MateriaDetalles.codMateriaDetalles, "
                               "EvaluacionActa.codNumEvaluacion, EvaluacionActa.codNota, Seccion_Alumno.codSeccion, "
                               "EvaluacionActa.IDEvaluacionActa FROM "
                               "Alumno_MateriaDetalles, EvaluacionActa, Seccion_Alumno WHERE "
                               "Alumno_MateriaDetalles.codAlumno=Seccion_Alumno.codAlumno AND "
                               "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=EvaluacionActa.codAlumno_MateriaDetalles "
                               "AND EvaluacionActa.codNumEvaluacion IN(%1) AND Alumno_MateriaDetalles.codAlumno IN(%2) AND "
                               "Alumno_MateriaDetalles.codMateriaDetalles IN(%3)AND EvaluacionActa.codNota<>-1 ORDER BY "
                               "Seccion_Alumno.codSeccion, Alumno_MateriaDetalles.codAlumno, "
                               "Alumno_MateriaDetalles.codMateriaDetalles")
                    .arg(TextoIds(m_finales), alumnos, materias));
    }

    // Caches NumeroOrdenEvaluacion by evaluation id, so the publication is asked once per
    // evaluation across all blocks.
    qint32 NumeroOrden(qint32 evaluacion)
    {
        auto it = m_numerosOrden.find(evaluacion);
        if (it == m_numerosOrden.end())
            it = m_numerosOrden.insert(evaluacion, NumeroOrdenEvaluacion(m_pub, evaluacion));
        return *it;
    }

    // Pupil rows and failure counts block by block; a section left without
    // pupils keeps no header and no subject row.
    void EscribirFilas(plat::db::Recordset& alumnos, qint32 primerBloque)
    {
        FilaAlumnoResumen filas(m_pub, m_e, m_descripciones, m_registros);
        for (Bloque& b : m_bloques) {
            // Pupils are narrowed to the block's section, so a section with two blocks writes its
            // pupils once in each block.
            alumnos.setFilter(QStringLiteral("CODSECCION=") + QString::number(b.seccion));
            for (const Evaluacion& e : m_evaluaciones) {
                // An evaluation neither ordinary nor final gets no pupil rows.
                plat::db::Recordset* notas = e.final == 0 ? &m_notasOrdinarias
                                             : e.final == -1 ? &m_notasFinales
                                                             : nullptr;
                const EvaluacionFila evaluacion{e.id, e.nombre, e.final == -1, NumeroOrden(e.id)};
                // Without a grade recordset the loop never runs, so an evaluation that is neither
                // ordinary nor final writes no pupil rows.
                for (alumnos.moveFirst(); notas && !alumnos.eof(); alumnos.moveNext()) {
                    const qint32 alumno = Id(alumnos, QStringLiteral("IDALUMNO"));
                    // Narrows the grade rows to this section, evaluation and pupil; a pupil with
                    // none is skipped.
                    notas->setFilter(QStringLiteral("CODSECCION=%1 AND CODNUMEVALUACION=%2 AND CODALUMNO=%3")
                                         .arg(b.seccion)
                                         .arg(e.id)
                                         .arg(alumno));
                    if (notas->recordCount() == 0)
                        continue;
                    const AlumnoFila datos{
                        alumno,
                        // No blank before the comma when a surname is missing.
                        (alumnos.value(QStringLiteral("APELLIDO_1")).toString() + u' '
                         + alumnos.value(QStringLiteral("APELLIDO_2")).toString())
                                .trimmed()
                            + QStringLiteral(", ") + alumnos.value(QStringLiteral("NOMBRE")).toString(),
                        alumnos.value(QStringLiteral("ORDENSECCION")).toString()};
                    InsertarFila(m_inf, TablaAlumnos, filas.Valores(b.numero, datos, *notas, b.idsMaterias, evaluacion));
                }
                // A section with no pupils marks every block of it numbered in this build as
                // discarded, including a second block before its own turn comes. The failure row
                // below is still written for it.
                if (alumnos.recordCount() == 0)
                    for (Bloque& otro : m_bloques)
                        if (otro.numero >= primerBloque && otro.seccion == b.seccion)
                            otro.descartado = true;
                EscribirSuspensos(b, evaluacion);
            }
        }
    }

    void EscribirSuspensos(const Bloque& b, const EvaluacionFila& e)
    {
        // The block number, evaluation id, order number and name, followed by 15 counts taken from
        // the block's records of this section and evaluation in creation order, padded with empty
        // text.
        InsertarFila(m_inf, TablaSuspensos,
                     QVariantList{b.numero, e.id, e.numeroOrden, e.nombre}
                         + m_registros.Cuentas(b.numero, b.seccion, e.id, MateriasPorBloque,
                                               [](const cMatSusp& r) { return r.bytSusp; }));
    }

    const ContextoResumen& m_ctx;
    plat::db::Connection& m_pub;
    plat::db::Connection& m_inf;
    const EleccionResumen& m_e;
    const ListaIds m_tipos;
    qint32& m_bloque;

    std::vector<Evaluacion> m_evaluaciones;
    ListaIds m_ordinarias, m_finales, m_todas;
    ListaIds m_secciones, m_idsMaterias, m_idsAlumnos;
    QString m_clausulaAlumnos, m_clausulaMaterias;
    QHash<qint32, QString> m_tiposMateria;
    DescripcionesNotas m_descripciones;
    std::vector<Bloque> m_bloques;
    RegistrosSuspensos m_registros;
    plat::db::Recordset m_notasOrdinarias, m_notasFinales;
    QHash<qint32, qint32> m_numerosOrden;
};

} // namespace

int GenerarResumenEvaluacion(const ContextoResumen& contexto, const ListaIds& tipos, qint32& bloque)
{
    // The builder runs on the context that ConstruirAislado passes in, not on contexto itself.
    return ConstruirAislado(contexto, [&](const ContextoResumen& propio) {
        // An empty type list returns SinDatos before any query is run.
        if (tipos.isEmpty())
            return SinDatos;
        return ConstructorResumen(propio, tipos, bloque).Generar();
    });
}

} // namespace informes
