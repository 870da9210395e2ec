#include "MatrizInfPri.h"
#include "ConsultasResumen.h"
#include "RegistrosSuspensos.h"

#include "OrdenAlfabetico.h"
#include "cConfiguracion.h"

#include "db/Database.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace informes {

namespace {

const QString TablaCabecera = QStringLiteral("104 ResumenEvaluacionINF-PRI");
const QString TablaAlumnos = QStringLiteral("104 ResumenEvaluacionINF_PRI Alumnos");
const QString TablaNotas = QStringLiteral("104 ResumenEvaluacionINF_PRI Notas");
const QString TablaSuspensos = QStringLiteral("104 ResumenEvaluacionINF_PRI Susp");

// Kinds of subject row the matrix names in its header: areas and the
// subjects associated with them.
constexpr int KindArea = 1;
constexpr int KindAsociada = 2;

const QString Sangria = QStringLiteral("    ");

// The intervals of subject ids one statement asks about, so that no
// statement grows long however many sections and areas a summary has.
constexpr std::size_t HuecosPorConsulta = 500;

struct Evaluacion {
    qint32 id = 0;
    QString nombre;
    bool final = false;
};

struct Seccion {
    qint32 numero = 0;
    qint32 id = 0;
    ListaIds alumnos;   // the pupils of the columns, in order
};

QChar Inicial(const QVariant& v)
{
    const QString texto = v.toString();
    return texto.isEmpty() ? QChar() : texto.front();
}

class ConstructorMatriz {
public:
    ConstructorMatriz(const ContextoResumen& ctx, const ListaIds& tipos)
        : m_ctx(ctx), m_pub(ctx.conPublicacion), m_inf(ctx.conInformes), m_e(ctx.eleccion), m_tipos(tipos)
    {
    }

    int Generar()
    {
        plat::db::Recordset rs = m_pub.execute(ConsultaEvaluaciones(m_e, m_tipos));
        for (; !rs.eof(); rs.moveNext())
            m_evaluaciones.push_back({Id(rs, QStringLiteral("IDNUMEVALUACION")),
                                      rs.value(QStringLiteral("DESCRIPCION")).toString(),
                                      Id(rs, QStringLiteral("FINAL")) == -1});
        for (const Evaluacion& e : m_evaluaciones)
            m_idsEvaluaciones << e.id;
        if (m_idsEvaluaciones.isEmpty())
            return SinDatos;
        m_idsSecciones = SeccionesConDatos(m_pub, m_e, m_tipos, m_idsEvaluaciones);
        if (m_idsSecciones.isEmpty())
            return SinDatos;
        LeerNombresTipos();
        EscribirCabeceras();

        plat::db::Recordset alumnos = m_pub.execute(ConsultaAlumnos());
        if (alumnos.recordCount() <= 0)
            return SinDatos;
        for (Seccion& s : m_secciones)
            EscribirAlumnos(s, alumnos);

        plat::db::Recordset areas = m_pub.execute(ConsultaAreas());
        if (areas.recordCount() <= 0)
            return SinDatos;
        const ListaIds idsAreas = IdsDe(areas, QStringLiteral("CODMATERIADETALLES"));
        plat::db::Recordset asociadas = LeerAsociadas(idsAreas);
        m_materias = Union(idsAreas, IdsDe(asociadas, QStringLiteral("CODMATERIADETALLES")));
        // Only the grades of the pupils in the columns are read. Whether
        // there is anything to show at all, and which areas have grades,
        // is a question about every pupil of the sections: those in the
        // columns answer it as their grades are read, and the others are
        // asked only what they leave open, each question ending at the
        // first grade found.
        LeerNotas(m_pub.execute(ConsultaNotas(m_materias)),
                  QSet<qint32>(idsAreas.cbegin(), idsAreas.cend()));
        if (m_notas.isEmpty() && !NotaFueraDeColumnas(m_materias, m_idsEvaluaciones))
            return SinDatos;
        CompletarAreasConNotas(areas);

        for (const Seccion& s : m_secciones) {
            areas.setFilter(QStringLiteral("CODSECCION=") + QString::number(s.id));
            for (const Evaluacion& e : m_evaluaciones)
                EscribirEvaluacion(s, e, areas, asociadas);
        }
        return HayDatos;
    }

private:
    // The names of the teaching types' subject kinds 1 and 2; the first
    // when a type has several of one kind.
    void LeerNombresTipos()
    {
        plat::db::Recordset rs = m_pub.execute(
            QStringLiteral("SELECT SistemaCalificacion.codTipoEnsenanza, TipoMateria.Nombre, "
                           "TipoMateria.codEspecificarTipoMateria FROM TipoMateria INNER JOIN SistemaCalificacion ON "
                           "TipoMateria.codSistemaCalificacion=SistemaCalificacion.IDSistemaCalificacion WHERE "
                           "TipoMateria.codEspecificarTipoMateria IN (1,2) AND SistemaCalificacion.codTipoEnsenanza "
                           "IN(%1)ORDER BY SistemaCalificacion.codTipoEnsenanza, TipoMateria.codEspecificarTipoMateria")
                .arg(TextoIds(m_tipos)));
        for (; !rs.eof(); rs.moveNext())
            m_nombresTipos.emplace(std::pair{Id(rs, QStringLiteral("CODTIPOENSENANZA")),
                                             Id(rs, QStringLiteral("CODESPECIFICARTIPOMATERIA"))},
                                   rs.value(QStringLiteral("NOMBRE")).toString());
    }

    QString NombreTipo(qint32 tipo, int kind) const
    {
        const auto it = m_nombresTipos.find({tipo, kind});
        return it == m_nombresTipos.end() ? QString() : it->second;
    }

    void EscribirCabeceras()
    {
        plat::db::Recordset rs = SeccionesDelResumen(m_pub, m_idsSecciones);
        const cConfiguracion& configuracion = objConfiguracion();
        for (; !rs.eof(); rs.moveNext()) {
            const Seccion s{int(m_secciones.size()) + 1, Id(rs, QStringLiteral("IDSECCION")), {}};
            const qint32 tipo = Id(rs, QStringLiteral("IDTIPOENSENANZA"));
            m_nombresSecciones.insert(s.id, rs.value(QStringLiteral("SDESCRIPCION")).toString());
            InsertarFila(m_inf, TablaCabecera,
                         {s.numero, s.id, configuracion.strNombreCentro(), configuracion.strNombreCursoEscolar(),
                          rs.value(QStringLiteral("NOMBRE")).toString(), rs.value(QStringLiteral("CDESCRIPCION")).toString(),
                          rs.value(QStringLiteral("SDESCRIPCION")).toString(), NombreTipo(tipo, KindArea),
                          NombreTipo(tipo, KindAsociada), QString()});
            m_secciones.push_back(s);
        }
    }

    // The pupils of the sections who are not in the columns, as a
    // condition on a pupil's id.
    QString FueraDeColumnas(const QString& columna) const
    {
        return columna
            + QStringLiteral(" IN(SELECT Alumno.IDAlumno FROM Alumno INNER JOIN Curso ON Curso.IDCurso=Alumno.codCurso "
                             "WHERE codSeccion IN(%1)) AND %2 NOT IN(%3)")
                  .arg(TextoIds(m_idsSecciones), columna, TextoIds(m_enColumnas));
    }

    // The pupils of the columns, each once: the first 45 of each section
    // in the order chosen, each with the number of pupils of his section;
    // the pupils beyond them are not read.
    QString ConsultaAlumnos() const
    {
        const QString orden = m_e.alfabetico ? NombresJuntosEnOrden()
                                             : QStringLiteral("Alumno.OrdenSeccion");
        return QStringLiteral("SELECT IDAlumno, Nombre, Apellido_1, Apellido_2, codSeccion, OrdenSeccion, EnSeccion "
                              "FROM (SELECT Alumno.IDAlumno, Alumno.Nombre, Alumno.Apellido_1, Alumno.Apellido_2, "
                              "Alumno.codSeccion, Alumno.OrdenSeccion, curso.codTipoEnsenanza, Alumno.codCurso, "
                              "ROW_NUMBER() OVER (PARTITION BY Alumno.codSeccion ORDER BY curso.codTipoEnsenanza, "
                              "Alumno.codCurso, %2) AS Puesto, COUNT(*) OVER (PARTITION BY Alumno.codSeccion) AS EnSeccion "
                              "FROM Alumno INNER JOIN Curso ON Curso.IDCurso=Alumno.codCurso WHERE codSeccion IN(%1)) "
                              "WHERE Puesto<=%3 ORDER BY codTipoEnsenanza, codCurso, codSeccion, Puesto")
            .arg(TextoIds(m_idsSecciones), orden)
            .arg(AlumnosPorMatriz);
    }

    // The row of the pupil columns: initials and roll number of the first
    // 45 pupils; a record per pupil and evaluation for the counts.
    void EscribirAlumnos(Seccion& s, plat::db::Recordset& alumnos)
    {
        alumnos.setFilter(QStringLiteral("CODSECCION=") + QString::number(s.id));
        if (!alumnos.eof() && Id(alumnos, QStringLiteral("ENSECCION")) > AlumnosPorMatriz) {
            m_ctx.Cortada(m_nombresSecciones.value(s.id));
            m_fueraDeColumnas = true;
        }
        QVariantList fila{s.numero};
        for (int k = 1; k <= AlumnosPorMatriz; ++k) {
            if (alumnos.eof()) {
                fila << QString() << QString();
                continue;
            }
            s.alumnos << Id(alumnos, QStringLiteral("IDALUMNO"));
            m_enColumnas << s.alumnos.back();
            QString iniciales;
            for (const char* parte : {"NOMBRE", "APELLIDO_1", "APELLIDO_2"})
                if (const QChar c = Inicial(alumnos.value(QLatin1String(parte))); !c.isNull())
                    iniciales += c;
            fila << iniciales << alumnos.value(QStringLiteral("ORDENSECCION")).toString();
            alumnos.moveNext();
        }
        InsertarFila(m_inf, TablaAlumnos, fila);

        for (qint32 alumno : s.alumnos)
            for (const Evaluacion& e : m_evaluaciones) {
                cMatSusp r;
                r.lngCodOrden = s.numero;
                r.lngIDSeccion = s.id;
                r.lngIDEvaluacion = e.id;
                r.lngIDMateria = alumno;
                plat::db::Recordset faltas = m_pub.execute(
                    QStringLiteral("SELECT ausencias, retrasos FROM alumno_numEvaluacion WHERE codAlumno=? AND "
                                   "codNumEvaluacion=?"),
                    {alumno, e.id});
                if (!faltas.eof()) {
                    r.Ausencias = Id(faltas, QStringLiteral("ausencias"));
                    r.Retrasos = Id(faltas, QStringLiteral("retrasos"));
                }
                m_registros.Anadir(r);
            }
    }

    QString ConsultaAreas() const
    {
        return QStringLiteral("SELECT Seccion_MateriaDetalles.codSeccion, Materia.Nombre, "
                              "Seccion_MateriaDetalles.codMateriaDetalles FROM Seccion_MateriaDetalles INNER JOIN "
                              "(MateriaDetalles INNER JOIN (Materia INNER JOIN TipoMateria ON "
                              "Materia.codTipoMateria=TipoMateria.IDTipoMateria) ON MateriaDetalles.codMateria="
                              "Materia.IDMateria) ON Seccion_MateriaDetalles.codMateriaDetalles="
                              "MateriaDetalles.IDMateriaDetalles WHERE Seccion_MateriaDetalles.codSeccion IN(%1) "
                              "AND TipoMateria.codEspecificarTipoMateria=1 "
                              "ORDER BY Seccion_MateriaDetalles.codSeccion, Seccion_MateriaDetalles.Orden")
            .arg(TextoIds(m_idsSecciones));
    }

    // The subjects associated with the areas, in the evaluations, that any
    // pupil of the sections takes. Those of the pupils in the columns are
    // read; the other pupils are asked only for the subjects those leave
    // out, and the rows they answer with are read with them.
    plat::db::Recordset LeerAsociadas(const ListaIds& areas)
    {
        const QString enColumnas = QStringLiteral("codAlumno IN(") + TextoIds(m_enColumnas) + u')';
        plat::db::Recordset asociadas = m_pub.execute(ConsultaAsociadas(areas, enColumnas));
        const ListaIds fuera = AsociadasFueraDeColumnas(areas, asociadas);
        if (fuera.isEmpty())
            return asociadas;
        return m_pub.execute(ConsultaAsociadas(
            areas, QStringLiteral("(%1 OR IDAlumno_MateriaDetalles IN(%2))").arg(enColumnas, TextoIds(fuera))));
    }

    // An interval of subject ids under an area in an evaluation, both ends
    // included, in which the pupils in the columns take no subject.
    struct Hueco {
        qint32 area = 0;
        qint32 evaluacion = 0;
        qint64 desde = 0;
        qint64 hasta = 0;
    };

    // A row of each subject associated with an area, in an evaluation, that
    // a pupil of the sections beyond the columns takes and none in them
    // does (the subjects of asociadas). Each interval between the subjects
    // known under an area is asked for its first such subject, which ends
    // at the first row found in the lookup index of associated rows; the
    // part of an interval beyond a subject found is asked again, until no
    // interval has one. Never, when every pupil is in the columns.
    ListaIds AsociadasFueraDeColumnas(const ListaIds& areas, plat::db::Recordset& asociadas)
    {
        if (!m_fueraDeColumnas)
            return {};
        std::map<std::pair<qint32, qint32>, std::set<qint64>> conocidas;   // area, evaluation: subjects
        for (asociadas.moveFirst(); !asociadas.eof(); asociadas.moveNext())
            conocidas[{Id(asociadas, QStringLiteral("CODMATERIADETALLESASOCIADA")),
                       Id(asociadas, QStringLiteral("CODNUMEVALUACION"))}]
                .insert(Id(asociadas, QStringLiteral("CODMATERIADETALLES")));
        asociadas.moveFirst();

        std::vector<Hueco> huecos;
        for (qint32 area : areas)
            for (qint32 evaluacion : m_idsEvaluaciones) {
                qint64 desde = std::numeric_limits<qint64>::min();
                for (qint64 conocida : conocidas[{area, evaluacion}]) {
                    if (conocida > desde)
                        huecos.push_back({area, evaluacion, desde, conocida - 1});
                    desde = conocida + 1;
                }
                huecos.push_back({area, evaluacion, desde, std::numeric_limits<qint64>::max()});
            }

        ListaIds filas;
        while (!huecos.empty()) {
            std::vector<Hueco> quedan;
            for (std::size_t i = 0; i < huecos.size(); i += HuecosPorConsulta) {
                const std::vector<Hueco> parte(huecos.begin() + i,
                                               huecos.begin() + std::min(huecos.size(), i + HuecosPorConsulta));
                plat::db::Recordset rs = m_pub.execute(ConsultaHuecos(parte));
                for (; !rs.eof(); rs.moveNext()) {
                    const Hueco& h = parte[std::size_t(Id(rs, 0))];
                    filas << Id(rs, 1);
                    const qint64 materia = Id(rs, 2);
                    if (materia < h.hasta)
                        quedan.push_back({h.area, h.evaluacion, materia + 1, h.hasta});
                }
            }
            huecos = std::move(quedan);
        }
        return filas;
    }

    // The first row of each interval (by its position in huecos) that a
    // pupil beyond the columns has, with its subject. The condition on
    // codMateriaDetallesAsociada<>0 names the rows the lookup index holds.
    QString ConsultaHuecos(const std::vector<Hueco>& huecos) const
    {
        QStringList valores;
        for (std::size_t i = 0; i < huecos.size(); ++i)
            valores << QStringLiteral("(%1,%2,%3,%4,%5)")
                           .arg(i)
                           .arg(huecos[i].area)
                           .arg(huecos[i].evaluacion)
                           .arg(huecos[i].desde)
                           .arg(huecos[i].hasta);
        return QStringLiteral("WITH Hueco(Posicion, Asociada, Evaluacion, Desde, Hasta) AS (VALUES %1) "
                              "SELECT Hueco.Posicion, Fila.IDAlumno_MateriaDetalles, Fila.codMateriaDetalles "
                              "FROM Hueco INNER JOIN Alumno_MateriaDetalles AS Fila ON Fila.IDAlumno_MateriaDetalles="
                              "(SELECT IDAlumno_MateriaDetalles FROM Alumno_MateriaDetalles "
                              "WHERE codMateriaDetallesAsociada<>0 AND codMateriaDetallesAsociada=Hueco.Asociada "
                              "AND codNumEvaluacion=Hueco.Evaluacion AND codMateriaDetalles BETWEEN Hueco.Desde AND "
                              "Hueco.Hasta AND %2 ORDER BY codMateriaDetalles LIMIT 1)")
            .arg(valores.join(u','), FueraDeColumnas(QStringLiteral("codAlumno")));
    }

    // The subjects associated with the areas, in the evaluations, of the
    // pupils' rows that alumnos names (a condition on Alumno_MateriaDetalles).
    // The rows are narrowed to their distinct subjects first, so that each
    // subject is named once rather than once per pupil.
    QString ConsultaAsociadas(const ListaIds& areas, const QString& alumnos) const
    {
        return QStringLiteral("SELECT DISTINCT Materia.Nombre, Alumno_MateriaDetalles.codMateriaDetalles, "
                              "Alumno_MateriaDetalles.codMateriaDetallesAsociada, Alumno_MateriaDetalles.codNumEvaluacion, "
                              "Seccion_MateriaDetalles.Orden, Seccion_MateriaDetalles.codSeccion FROM "
                              "Seccion_MateriaDetalles INNER JOIN ((SELECT DISTINCT codMateriaDetalles, "
                              "codMateriaDetallesAsociada, codNumEvaluacion FROM Alumno_MateriaDetalles "
                              "WHERE codMateriaDetallesAsociada IN(%1) AND %2 AND codNumEvaluacion IN (%3)) "
                              "AS Alumno_MateriaDetalles INNER JOIN (MateriaDetalles "
                              "INNER JOIN Materia ON MateriaDetalles.codMateria=Materia.IDMateria) ON "
                              "Alumno_MateriaDetalles.codMateriaDetalles=MateriaDetalles.IDMateriaDetalles) ON "
                              "Seccion_MateriaDetalles.codMateriaDetalles=Alumno_MateriaDetalles.codMateriaDetalles "
                              "ORDER BY Alumno_MateriaDetalles.codMateriaDetallesAsociada, Seccion_MateriaDetalles.Orden")
            .arg(TextoIds(areas), alumnos, TextoIds(m_idsEvaluaciones));
    }

    // The part of a grade table (Evaluacion or EvaluacionActa) of the grade
    // rows of the pupils that alumnos names (a condition on
    // Alumno_MateriaDetalles.codAlumno) in the subjects, in the
    // evaluations, with a grade that Nota holds; columnas names the table as %1.
    static QString NotasEn(const QString& tabla, const QString& columnas, const QString& alumnos,
                           const ListaIds& materias, const ListaIds& evaluaciones)
    {
        return QStringLiteral("SELECT ") + QString(columnas).replace(QStringLiteral("%1"), tabla)
            + QStringLiteral(" FROM Alumno_MateriaDetalles, %1, Seccion_Alumno, Nota "
                             "WHERE Alumno_MateriaDetalles.codAlumno=Seccion_Alumno.codAlumno "
                             "AND Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=%1.codAlumno_MateriaDetalles "
                             "AND %1.codNota=Nota.IDNota AND %1.codNumEvaluacion IN(%2) "
                             "AND %3 AND Alumno_MateriaDetalles.codMateriaDetalles IN(%4)AND %1.codNota<>0 ")
                  .arg(tabla, TextoIds(evaluaciones), alumnos, TextoIds(materias));
    }

    // The grades of the pupils in the columns, of both grade tables; the
    // grade's key names its row when whether it passes is no number.
    QString ConsultaNotas(const ListaIds& materias) const
    {
        const QString columnas = QStringLiteral("Alumno_MateriaDetalles.codAlumno, "
                                                "Alumno_MateriaDetalles.codMateriaDetalles, %1.codNumEvaluacion, "
                                                "Seccion_Alumno.codSeccion, Nota.Abreviatura, Nota.Aprobado, "
                                                "Nota.IDNota");
        const QString alumnos = QStringLiteral("Alumno_MateriaDetalles.codAlumno IN(") + TextoIds(m_enColumnas) + u')';
        return NotasEn(QStringLiteral("Evaluacion"), columnas, alumnos, materias, m_idsEvaluaciones)
            + QStringLiteral(" UNION ")
            + NotasEn(QStringLiteral("EvaluacionActa"), columnas, alumnos, materias, m_idsEvaluaciones)
            + QStringLiteral("ORDER BY Seccion_Alumno.codSeccion, Alumno_MateriaDetalles.codAlumno, "
                             "Evaluacion.codNumEvaluacion, Alumno_MateriaDetalles.codMateriaDetalles");
    }

    // Each pupil's first grade row of each subject in each evaluation, and
    // the areas that have grades in a section and evaluation.
    void LeerNotas(plat::db::Recordset notas, const QSet<qint32>& areas)
    {
        const int columnaAlumno = notas.fieldIndex(QStringLiteral("CODALUMNO"));
        const int columnaMateria = notas.fieldIndex(QStringLiteral("CODMATERIADETALLES"));
        const int columnaEvaluacion = notas.fieldIndex(QStringLiteral("CODNUMEVALUACION"));
        const int columnaSeccion = notas.fieldIndex(QStringLiteral("CODSECCION"));
        const int columnaAbreviatura = notas.fieldIndex(QStringLiteral("ABREVIATURA"));
        const int columnaAprobado = notas.fieldIndex(QStringLiteral("APROBADO"));
        for (; !notas.eof(); notas.moveNext()) {
            const qint32 materia = Id(notas, columnaMateria);
            const qint32 evaluacion = Id(notas, columnaEvaluacion);
            QHash<qint32, Nota>& deAlumno = m_notas[{materia, evaluacion}];
            const qint32 alumno = Id(notas, columnaAlumno);
            if (!deAlumno.contains(alumno))
                deAlumno.insert(alumno, {notas.value(columnaAbreviatura).toString(), Id(notas, columnaAprobado)});
            if (areas.contains(materia))
                m_areasConNotas.insert({Id(notas, columnaSeccion), evaluacion, materia});
        }
    }

    // Whether a pupil of the sections who is not in the columns has a grade
    // in one of the subjects, in the evaluations, counted in the section
    // (any when 0). Never, when every pupil is in the columns.
    bool NotaFueraDeColumnas(const ListaIds& materias, const ListaIds& evaluaciones, qint32 seccion = 0)
    {
        if (!m_fueraDeColumnas)
            return false;
        QString alumnos = FueraDeColumnas(QStringLiteral("Alumno_MateriaDetalles.codAlumno"));
        if (seccion != 0)
            alumnos += QStringLiteral(" AND Seccion_Alumno.codSeccion=") + QString::number(seccion);
        return Id(m_pub.execute(QStringLiteral("SELECT CASE WHEN EXISTS (%1) THEN 1 WHEN EXISTS (%2) THEN 1 ELSE 0 END")
                                    .arg(NotasEn(QStringLiteral("Evaluacion"), QStringLiteral("1"), alumnos, materias,
                                                 evaluaciones),
                                         NotasEn(QStringLiteral("EvaluacionActa"), QStringLiteral("1"), alumnos,
                                                 materias, evaluaciones)))
                      .value(0))
            != 0;
    }

    // An area that no pupil in the columns has a grade of, in a section and
    // evaluation, has its row when another pupil of the section has one.
    void CompletarAreasConNotas(plat::db::Recordset& areas)
    {
        for (areas.moveFirst(); !areas.eof(); areas.moveNext()) {
            const qint32 seccion = Id(areas, QStringLiteral("CODSECCION"));
            const qint32 area = Id(areas, QStringLiteral("CODMATERIADETALLES"));
            for (const Evaluacion& e : m_evaluaciones)
                if (m_areasConNotas.count({seccion, e.id, area}) == 0 && NotaFueraDeColumnas({area}, {e.id}, seccion))
                    m_areasConNotas.insert({seccion, e.id, area});
        }
    }

    // One evaluation of a section: a row per area with grades there (and,
    // outside a final evaluation, per associated subject under it), then
    // the failed areas, the absences and the lateness of each pupil.
    void EscribirEvaluacion(const Seccion& s, const Evaluacion& e, plat::db::Recordset& areas,
                            plat::db::Recordset& asociadas)
    {
        for (areas.moveFirst(); !areas.eof(); areas.moveNext()) {
            const qint32 area = Id(areas, QStringLiteral("CODMATERIADETALLES"));
            if (m_areasConNotas.count({s.id, e.id, area}) == 0)
                continue;
            EscribirNotas(s, area, areas.value(QStringLiteral("NOMBRE")).toString(), e);
            if (e.final)
                continue;
            asociadas.setFilter(
                QStringLiteral("CODMATERIADETALLESASOCIADA=%1 AND codNumEvaluacion=%2").arg(area).arg(e.id));
            for (; !asociadas.eof(); asociadas.moveNext())
                EscribirNotas(s, Id(asociadas, QStringLiteral("CODMATERIADETALLES")),
                              Sangria + asociadas.value(QStringLiteral("NOMBRE")).toString(), e);
        }
        EscribirCuentas(s, e, [](const cMatSusp& r) { return r.bytSusp; });
        if (!e.final) {
            EscribirCuentas(s, e, [](const cMatSusp& r) { return r.Ausencias; });
            EscribirCuentas(s, e, [](const cMatSusp& r) { return r.Retrasos; });
        }
    }

    // A grade row: each pupil's grade, "***" when marking and the pupil does
    // not take the subject, and the number of failing grades. A failed area
    // counts among the pupil's failed areas; a failed associated subject does not.
    void EscribirNotas(const Seccion& s, qint32 materia, const QString& nombre, const Evaluacion& e)
    {
        static const QHash<qint32, Nota> ninguna;
        const auto leidas = m_notas.constFind({materia, e.id});
        const QHash<qint32, Nota>& deAlumno = leidas != m_notas.constEnd() ? *leidas : ninguna;

        QVariantList fila{s.numero, e.id, e.nombre, nombre};
        int suspensos = 0;
        for (int k = 0; k < AlumnosPorMatriz; ++k) {
            if (k >= s.alumnos.size()) {
                fila << QString();
                continue;
            }
            const qint32 alumno = s.alumnos[k];
            if (const auto nota = deAlumno.constFind(alumno); nota != deAlumno.constEnd()) {
                fila << nota->abreviatura;
                if (nota->aprobado == 0) {
                    ++suspensos;
                    if (EsArea(materia))
                        if (cMatSusp* r = m_registros.Buscar(s.numero, alumno, e.id))
                            ++r->bytSusp;
                }
            } else if (m_e.marcar && !TomaMateria(m_pub, alumno, materia, e.id)) {
                fila << QStringLiteral("***");
            } else {
                fila << QString();
            }
        }
        fila << QString::number(suspensos);
        InsertarFila(m_inf, TablaNotas, fila);
    }

    // Whether a subject is not associated with another one; read for every
    // subject of the build at the first question.
    bool EsArea(qint32 materia)
    {
        if (!m_esArea) {
            m_esArea.emplace();
            plat::db::Recordset rs = m_pub.execute(
                QStringLiteral("SELECT IDMateriaDetalles, codmateriaasociada FROM materiadetalles inner join materia on "
                               "materia.idmateria=materiadetalles.codmateria WHERE IDMateriaDetalles IN(%1)")
                    .arg(TextoIds(m_materias)));
            for (; !rs.eof(); rs.moveNext())
                if (!m_esArea->contains(Id(rs, 0)))
                    m_esArea->insert(Id(rs, 0), Id(rs, 1) == 0);
        }
        return m_esArea->value(materia, false);
    }

    // A count row: the value of each pupil's record, in the order of the columns.
    template <typename Valor>
    void EscribirCuentas(const Seccion& s, const Evaluacion& e, Valor valor)
    {
        InsertarFila(m_inf, TablaSuspensos,
                     QVariantList{s.numero, e.id, 0, e.nombre}
                         + m_registros.Cuentas(s.numero, s.id, e.id, AlumnosPorMatriz, valor));
    }

    const ContextoResumen& m_ctx;
    plat::db::Connection& m_pub;
    plat::db::Connection& m_inf;
    const EleccionResumen& m_e;
    const ListaIds m_tipos;

    std::vector<Evaluacion> m_evaluaciones;
    ListaIds m_idsEvaluaciones, m_idsSecciones;
    ListaIds m_enColumnas;   // the pupils of the columns of every section
    bool m_fueraDeColumnas = false;   // whether a section has more pupils than columns
    std::map<std::pair<qint32, int>, QString> m_nombresTipos;
    QHash<qint32, QString> m_nombresSecciones;
    std::vector<Seccion> m_secciones;
    RegistrosSuspensos m_registros;
    ListaIds m_materias;   // areas and the subjects associated with them
    std::optional<QHash<qint32, bool>> m_esArea;
    std::set<std::tuple<qint32, qint32, qint32>> m_areasConNotas;   // section, evaluation, area
    // The grades of the pupils in the columns, by subject and evaluation.
    struct Nota {
        QString abreviatura;
        qint32 aprobado;
    };
    QHash<std::pair<qint32, qint32>, QHash<qint32, Nota>> m_notas;
};

} // namespace

int GenerarResumenInfPri(const ContextoResumen& contexto, const ListaIds& tipos)
{
    return ConstruirAislado(contexto, [&](const ContextoResumen& propio) {
        if (tipos.isEmpty())
            return SinDatos;
        return ConstructorMatriz(propio, tipos).Generar();
    });
}

} // namespace informes
