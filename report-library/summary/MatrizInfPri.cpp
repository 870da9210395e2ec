#include "MatrizInfPri.h"
#include "ConsultasResumen.h"
#include "RegistrosSuspensos.h"

#include "OrdenAlfabetico.h"
#include "cConfiguracion.h"

#include "db/Database.h"

#include <QHash>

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
            m_evaluaciones.push_back({Id(rs.value(QStringLiteral("IDNUMEVALUACION"))),
                                      rs.value(QStringLiteral("DESCRIPCION")).toString(),
                                      Id(rs.value(QStringLiteral("FINAL"))) == -1});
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
        m_idsAlumnos = IdsDe(alumnos, QStringLiteral("IDALUMNO"));
        for (Seccion& s : m_secciones)
            EscribirAlumnos(s, alumnos);

        plat::db::Recordset areas = m_pub.execute(ConsultaAreas());
        if (areas.recordCount() <= 0)
            return SinDatos;
        const ListaIds idsAreas = IdsDe(areas, QStringLiteral("CODMATERIADETALLES"));
        plat::db::Recordset asociadas = m_pub.execute(ConsultaAsociadas(idsAreas));
        m_materias = Union(idsAreas, IdsDe(asociadas, QStringLiteral("CODMATERIADETALLES")));
        // The grades of every pupil of the sections say whether there is
        // anything to show and which areas have grades; only those of the
        // pupils in the columns are read whole.
        if (Id(m_pub.execute(HayNotas(m_materias)).value(0)) == 0)
            return SinDatos;
        LeerAreasConNotas(idsAreas);
        ListaIds enColumnas;
        for (const Seccion& s : m_secciones)
            enColumnas += s.alumnos;
        plat::db::Recordset notas = m_pub.execute(ConsultaNotas(m_materias, enColumnas));

        for (const Seccion& s : m_secciones) {
            areas.setFilter(QStringLiteral("CODSECCION=") + QString::number(s.id));
            for (const Evaluacion& e : m_evaluaciones)
                EscribirEvaluacion(s, e, areas, asociadas, notas);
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
            m_nombresTipos.emplace(std::pair{Id(rs.value(QStringLiteral("CODTIPOENSENANZA"))),
                                             Id(rs.value(QStringLiteral("CODESPECIFICARTIPOMATERIA")))},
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
            const Seccion s{int(m_secciones.size()) + 1, Id(rs.value(QStringLiteral("IDSECCION"))), {}};
            const qint32 tipo = Id(rs.value(QStringLiteral("IDTIPOENSENANZA")));
            m_nombresSecciones.insert(s.id, rs.value(QStringLiteral("SDESCRIPCION")).toString());
            InsertarFila(m_inf, TablaCabecera,
                         {s.numero, s.id, configuracion.strNombreCentro(), configuracion.strNombreCursoEscolar(),
                          rs.value(QStringLiteral("NOMBRE")).toString(), rs.value(QStringLiteral("CDESCRIPCION")).toString(),
                          rs.value(QStringLiteral("SDESCRIPCION")).toString(), NombreTipo(tipo, KindArea),
                          NombreTipo(tipo, KindAsociada), QString()});
            m_secciones.push_back(s);
        }
    }

    QString ConsultaAlumnos() const
    {
        const QString orden = m_e.alfabetico ? NombresJuntosEnOrden()
                                             : QStringLiteral("Alumno.OrdenSeccion");
        // A row per pupil, each once.
        return QStringLiteral("SELECT Alumno.IDAlumno, Alumno.Nombre, Alumno.Apellido_1, Alumno.Apellido_2, "
                              "Alumno.codSeccion, Alumno.OrdenSeccion, curso.codTipoEnsenanza, Alumno.codCurso "
                              "FROM Alumno INNER JOIN Curso ON Curso.IDCurso=Alumno.codCurso "
                              "WHERE codSeccion IN(%1) ORDER BY curso.codTipoEnsenanza, Alumno.codCurso, "
                              "Alumno.codSeccion, %2")
            .arg(TextoIds(m_idsSecciones), orden);
    }

    // The row of the pupil columns: initials and roll number of the first
    // 45 pupils; a record per pupil and evaluation for the counts.
    void EscribirAlumnos(Seccion& s, plat::db::Recordset& alumnos)
    {
        alumnos.setFilter(QStringLiteral("CODSECCION=") + QString::number(s.id));
        QVariantList fila{s.numero};
        for (int k = 1; k <= AlumnosPorMatriz; ++k) {
            if (alumnos.eof()) {
                fila << QString() << QString();
                continue;
            }
            s.alumnos << Id(alumnos.value(QStringLiteral("IDALUMNO")));
            QString iniciales;
            for (const char* parte : {"NOMBRE", "APELLIDO_1", "APELLIDO_2"})
                if (const QChar c = Inicial(alumnos.value(QLatin1String(parte))); !c.isNull())
                    iniciales += c;
            fila << iniciales << alumnos.value(QStringLiteral("ORDENSECCION")).toString();
            alumnos.moveNext();
        }
        if (alumnos.recordCount() > AlumnosPorMatriz)
            m_ctx.Cortada(m_nombresSecciones.value(s.id));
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
                    r.Ausencias = Id(faltas.value(QStringLiteral("ausencias")));
                    r.Retrasos = Id(faltas.value(QStringLiteral("retrasos")));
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

    // The pupils' rows are narrowed to their distinct subjects first, so
    // that each subject is named once rather than once per pupil.
    QString ConsultaAsociadas(const ListaIds& areas) const
    {
        return QStringLiteral("SELECT DISTINCT Materia.Nombre, Alumno_MateriaDetalles.codMateriaDetalles, "
                              "Alumno_MateriaDetalles.codMateriaDetallesAsociada, Alumno_MateriaDetalles.codNumEvaluacion, "
                              "Seccion_MateriaDetalles.Orden, Seccion_MateriaDetalles.codSeccion FROM "
                              "Seccion_MateriaDetalles INNER JOIN ((SELECT DISTINCT codMateriaDetalles, "
                              "codMateriaDetallesAsociada, codNumEvaluacion FROM Alumno_MateriaDetalles "
                              "WHERE codMateriaDetallesAsociada IN(%1) AND codAlumno IN(%2) AND codNumEvaluacion IN (%3)) "
                              "AS Alumno_MateriaDetalles INNER JOIN (MateriaDetalles "
                              "INNER JOIN Materia ON MateriaDetalles.codMateria=Materia.IDMateria) ON "
                              "Alumno_MateriaDetalles.codMateriaDetalles=MateriaDetalles.IDMateriaDetalles) ON "
                              "Seccion_MateriaDetalles.codMateriaDetalles=Alumno_MateriaDetalles.codMateriaDetalles "
                              "ORDER BY Alumno_MateriaDetalles.codMateriaDetallesAsociada, Seccion_MateriaDetalles.Orden")
            .arg(TextoIds(areas), TextoIds(m_idsAlumnos), TextoIds(m_idsEvaluaciones));
    }

    // The part of a grade table (Evaluacion or EvaluacionActa) of the grade
    // rows of the pupils in the subjects, in the build's evaluations, with
    // a grade that Nota holds; columnas names the table as %1.
    QString NotasEn(const QString& tabla, const QString& columnas, const ListaIds& alumnos,
                    const ListaIds& materias) const
    {
        return QStringLiteral("SELECT ") + QString(columnas).replace(QStringLiteral("%1"), tabla)
            + QStringLiteral(" FROM Alumno_MateriaDetalles, %1, Seccion_Alumno, Nota "
                             "WHERE Alumno_MateriaDetalles.codAlumno=Seccion_Alumno.codAlumno "
                             "AND Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=%1.codAlumno_MateriaDetalles "
                             "AND %1.codNota=Nota.IDNota AND %1.codNumEvaluacion IN(%2) "
                             "AND Alumno_MateriaDetalles.codAlumno IN(%3) "
                             "AND Alumno_MateriaDetalles.codMateriaDetalles IN(%4)AND %1.codNota<>0 ")
                  .arg(tabla, TextoIds(m_idsEvaluaciones), TextoIds(alumnos), TextoIds(materias));
    }

    // Both grade tables' rows, for columnas.
    QString NotasEnAmbas(const QString& columnas, const ListaIds& alumnos, const ListaIds& materias) const
    {
        return NotasEn(QStringLiteral("Evaluacion"), columnas, alumnos, materias) + QStringLiteral(" UNION ")
            + NotasEn(QStringLiteral("EvaluacionActa"), columnas, alumnos, materias);
    }

    QString ConsultaNotas(const ListaIds& materias, const ListaIds& alumnos) const
    {
        return NotasEnAmbas(QStringLiteral("Alumno_MateriaDetalles.codAlumno, "
                                           "Alumno_MateriaDetalles.codMateriaDetalles, %1.codNumEvaluacion, "
                                           "Seccion_Alumno.codSeccion, Nota.Abreviatura, Nota.Aprobado"),
                            alumnos, materias)
            + QStringLiteral("ORDER BY Seccion_Alumno.codSeccion, Alumno_MateriaDetalles.codAlumno, "
                             "Evaluacion.codNumEvaluacion, Alumno_MateriaDetalles.codMateriaDetalles");
    }

    // Whether any pupil of the sections has a grade in the subjects.
    QString HayNotas(const ListaIds& materias) const
    {
        return QStringLiteral("SELECT EXISTS (%1) OR EXISTS (%2)")
            .arg(NotasEn(QStringLiteral("Evaluacion"), QStringLiteral("1"), m_idsAlumnos, materias),
                 NotasEn(QStringLiteral("EvaluacionActa"), QStringLiteral("1"), m_idsAlumnos, materias));
    }

    // The areas that a pupil of a section has a grade of in an evaluation.
    void LeerAreasConNotas(const ListaIds& areas)
    {
        plat::db::Recordset rs = m_pub.execute(NotasEnAmbas(
            QStringLiteral("Seccion_Alumno.codSeccion, %1.codNumEvaluacion, Alumno_MateriaDetalles.codMateriaDetalles"),
            m_idsAlumnos, areas));
        for (; !rs.eof(); rs.moveNext())
            m_areasConNotas.insert({Id(rs.value(0)), Id(rs.value(1)), Id(rs.value(2))});
    }

    // One evaluation of a section: a row per area with grades there (and,
    // outside a final evaluation, per associated subject under it), then
    // the failed areas, the absences and the lateness of each pupil.
    void EscribirEvaluacion(const Seccion& s, const Evaluacion& e, plat::db::Recordset& areas,
                            plat::db::Recordset& asociadas, plat::db::Recordset& notas)
    {
        for (areas.moveFirst(); !areas.eof(); areas.moveNext()) {
            const qint32 area = Id(areas.value(QStringLiteral("CODMATERIADETALLES")));
            if (m_areasConNotas.count({s.id, e.id, area}) == 0)
                continue;
            EscribirNotas(s, area, areas.value(QStringLiteral("NOMBRE")).toString(), notas, e);
            if (e.final)
                continue;
            asociadas.setFilter(
                QStringLiteral("CODMATERIADETALLESASOCIADA=%1 AND codNumEvaluacion=%2").arg(area).arg(e.id));
            for (; !asociadas.eof(); asociadas.moveNext())
                EscribirNotas(s, Id(asociadas.value(QStringLiteral("CODMATERIADETALLES"))),
                              Sangria + asociadas.value(QStringLiteral("NOMBRE")).toString(), notas, e);
        }
        EscribirCuentas(s, e, [](const cMatSusp& r) { return r.bytSusp; });
        if (!e.final) {
            EscribirCuentas(s, e, [](const cMatSusp& r) { return r.Ausencias; });
            EscribirCuentas(s, e, [](const cMatSusp& r) { return r.Retrasos; });
        }
    }

    // Each pupil's first grade row of the subject in the evaluation, read
    // once for all the groups of pupils that print it.
    struct Nota {
        QString abreviatura;
        qint32 aprobado;
    };
    const QHash<qint32, Nota>& NotasDe(qint32 materia, const Evaluacion& e, plat::db::Recordset& notas)
    {
        const auto hecho = m_notas.constFind({materia, e.id});
        if (hecho != m_notas.constEnd())
            return *hecho;
        QHash<qint32, Nota> deAlumno;
        notas.setFilter(QStringLiteral("CODMATERIADETALLES=%1 AND CODNUMEVALUACION=%2").arg(materia).arg(e.id));
        const int columnaAlumno = notas.fieldIndex(QStringLiteral("CODALUMNO"));
        const int columnaAbreviatura = notas.fieldIndex(QStringLiteral("ABREVIATURA"));
        const int columnaAprobado = notas.fieldIndex(QStringLiteral("APROBADO"));
        for (; !notas.eof(); notas.moveNext()) {
            const qint32 alumno = Id(notas.value(columnaAlumno));
            if (!deAlumno.contains(alumno))
                deAlumno.insert(alumno, {notas.value(columnaAbreviatura).toString(), Id(notas.value(columnaAprobado))});
        }
        return *m_notas.insert({materia, e.id}, std::move(deAlumno));
    }

    // A grade row: each pupil's grade, "***" when marking and the pupil does
    // not take the subject, and the number of failing grades. A failed area
    // counts among the pupil's failed areas; a failed associated subject does not.
    void EscribirNotas(const Seccion& s, qint32 materia, const QString& nombre, plat::db::Recordset& notas,
                       const Evaluacion& e)
    {
        const QHash<qint32, Nota>& deAlumno = NotasDe(materia, e, notas);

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
                if (!m_esArea->contains(Id(rs.value(0))))
                    m_esArea->insert(Id(rs.value(0)), Id(rs.value(1)) == 0);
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
    ListaIds m_idsEvaluaciones, m_idsSecciones, m_idsAlumnos;
    std::map<std::pair<qint32, int>, QString> m_nombresTipos;
    QHash<qint32, QString> m_nombresSecciones;
    std::vector<Seccion> m_secciones;
    RegistrosSuspensos m_registros;
    ListaIds m_materias;   // areas and the subjects associated with them
    std::optional<QHash<qint32, bool>> m_esArea;
    std::set<std::tuple<qint32, qint32, qint32>> m_areasConNotas;   // section, evaluation, area
    QHash<std::pair<qint32, qint32>, QHash<qint32, Nota>> m_notas;   // by subject and evaluation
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
