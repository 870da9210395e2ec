#include "LineasBoletin.h"
#include "ProgresoBoletines.h"

#include "comun/MedidasApoyo.h"

#include "db/Database.h"

#include <QHash>

#include <array>
#include <vector>

namespace informes::boletines {

namespace {

// The five grade slots of a line, in the order of its values 5 to 9:
// grade, attitude, observation, concept and procedure.
constexpr int Huecos = 5;
enum class Descripcion { Ninguna, Larga, Corta };

// Which text of its grade each slot shows, by teaching type and kind of
// evaluation; a slot without one stays empty.
Descripcion DescripcionDe(qint32 tipo, bool final, int hueco)
{
    using D = Descripcion;
    if (final)
        return hueco == 0 ? D::Corta : (hueco == 2 ? D::Larga : D::Ninguna);
    static const std::array<D, Huecos> infantil{D::Larga, D::Corta, D::Larga, D::Ninguna, D::Ninguna};
    static const std::array<D, Huecos> primaria{D::Corta, D::Corta, D::Larga, D::Larga, D::Larga};
    static const std::array<D, Huecos> secundaria{D::Corta, D::Corta, D::Corta, D::Corta, D::Corta};
    static const std::array<D, Huecos> otras{D::Corta, D::Corta, D::Larga, D::Ninguna, D::Ninguna};
    switch (tipo) {
    case 1: return infantil[size_t(hueco)];
    case 2: return primaria[size_t(hueco)];
    case 3: return secundaria[size_t(hueco)];
    default: return otras[size_t(hueco)];
    }
}

QString TextoDe(const NotaPublicacion* nota, Descripcion descripcion)
{
    if (!nota || descripcion == Descripcion::Ninguna)
        return {};
    return descripcion == Descripcion::Larga ? nota->descripcion : nota->descripcionCorta;
}

// The grade ids of one grade row: the slots' grades and the recovery grade
// (ordinary evaluations), or the final grade, its observation and the
// support measure (final ones, in slots 0 and 2).
struct FilaNotas {
    std::array<qint64, Huecos> codigos{};
    qint64 recuperacion = 0;
    QVariant medida;
};

} // namespace

// A pupil's grade rows in the evaluation, by Alumno_MateriaDetalles id, in
// the order of the table.
struct LineasBoletin::Notas {
    QHash<qint64, std::vector<FilaNotas>> filas;
};

// A subject line as it is built, before it is written in the card's order.
struct LineasBoletin::Linea {
    QString materia;
    std::array<QString, Huecos> textos;
    QVariant tipoMateria;     // codEspecificarTipoMateria
    qint32 grupo = 0;         // the row id of the latest line of another kind than 2
    QString medida;
    qint64 orden = 0;
    QVariant idMateria;
    QVariant asociada;
    bool escrita = false;
};

EtiquetasLinea LeerEtiquetas(plat::db::Connection& conPublicacion, qint32 tipoEnsenanza)
{
    EtiquetasLinea etiquetas;
    if (tipoEnsenanza != 2)
        return etiquetas;
    // The grade types of the subject type of kind 3 in the grading system of
    // primary education; the last row read sets the subject type's name.
    plat::db::Recordset rs = conPublicacion.execute(QStringLiteral(
        "SELECT TIPONOTA.ORDEN, TIPONOTA.NOMBRE AS NOMBRENOTA, TIPOMATERIA.NOMBRE AS NOMBREMATERIA FROM TIPONOTA "
        "INNER JOIN (TIPOMATERIA INNER JOIN SISTEMACALIFICACION ON "
        "TIPOMATERIA.CODSISTEMACALIFICACION = SISTEMACALIFICACION.IDSISTEMACALIFICACION) ON "
        "TIPONOTA.CODTIPOMATERIA = TIPOMATERIA.IDTIPOMATERIA WHERE SISTEMACALIFICACION.CODTIPOENSENANZA=2 AND "
        "TIPOMATERIA.CODESPECIFICARTIPOMATERIA=3 ORDER BY TIPONOTA.IDTIPONOTA"));
    for (; !rs.eof(); rs.moveNext()) {
        const qlonglong orden = rs.value(0).toLongLong();
        if (orden == 1)
            etiquetas.tipoNota1 = rs.value(1).toString();
        else if (orden == 2)
            etiquetas.tipoNota2 = rs.value(1).toString();
        etiquetas.tipoMateria = rs.value(2).toString();
    }
    return etiquetas;
}

LineasBoletin::LineasBoletin(plat::db::Connection& conPublicacion, plat::db::Connection& conInformes,
                             const NotasPublicacion& notas, const OpcionesLineas& opciones, qint32& contadorFilas)
    : m_publicacion(conPublicacion)
    , m_informes(conInformes)
    , m_notas(notas)
    , m_opciones(opciones)
    , m_etiquetas(LeerEtiquetas(conPublicacion, opciones.tipoEnsenanza))
    , m_contador(contadorFilas)
{
}

LineasBoletin::Notas LineasBoletin::LeerNotas(qint32 alumno, qint32 evaluacion, bool final) const
{
    Notas notas;
    const QString sql = final
        ? QStringLiteral("SELECT EvaluacionActa.codAlumno_MateriaDetalles, EvaluacionActa.codNota, "
                         "EvaluacionActa.codNotaObservacion, EvaluacionActa.RE_AC_DIV FROM EvaluacionActa INNER JOIN "
                         "Alumno_MateriaDetalles ON Alumno_MateriaDetalles.IDAlumno_MateriaDetalles="
                         "EvaluacionActa.codAlumno_MateriaDetalles WHERE Alumno_MateriaDetalles.codAlumno=? AND "
                         "EvaluacionActa.codNumEvaluacion=? ORDER BY EvaluacionActa.rowid")
        : QStringLiteral("SELECT Evaluacion.codAlumno_MateriaDetalles, Evaluacion.codNota, Evaluacion.codNotaActitud, "
                         "Evaluacion.codNotaObservacion, Evaluacion.codNotaConcepto, Evaluacion.codNotaProcedimiento, "
                         "Evaluacion.codNotaR FROM Evaluacion INNER JOIN Alumno_MateriaDetalles ON "
                         "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=Evaluacion.codAlumno_MateriaDetalles WHERE "
                         "Alumno_MateriaDetalles.codAlumno=? AND Evaluacion.codNumEvaluacion=? ORDER BY Evaluacion.rowid");
    plat::db::Recordset rs = m_publicacion.execute(sql, {alumno, evaluacion});
    for (; !rs.eof(); rs.moveNext()) {
        FilaNotas fila;
        if (final) {
            fila.codigos[0] = rs.value(1).toLongLong();
            fila.codigos[2] = rs.value(2).toLongLong();
            fila.medida = rs.value(3);
        } else {
            for (int h = 0; h < Huecos; ++h)
                fila.codigos[size_t(h)] = rs.value(1 + h).toLongLong();
            fila.recuperacion = rs.value(6).toLongLong();
        }
        notas.filas[rs.value(0).toLongLong()].push_back(fila);
    }
    return notas;
}

QString LineasBoletin::FiltroSuspensas(qint32 alumno, qint32 evaluacion, QVariantList& valores) const
{
    if (!m_opciones.soloSuspensos)
        return {};
    // The subjects whose ordinary grade in the evaluation fails; with none,
    // every subject of the pupil is listed.
    plat::db::Recordset rs = m_publicacion.execute(
        QStringLiteral("SELECT DISTINCT Alumno_MateriaDetalles.codMateriaDetalles FROM Alumno INNER JOIN "
                       "(Alumno_MateriaDetalles INNER JOIN (Evaluacion LEFT JOIN Nota ON Evaluacion.codNota=Nota.IDNota) "
                       "ON Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=Evaluacion.codAlumno_MateriaDetalles) ON "
                       "Alumno.IDAlumno=Alumno_MateriaDetalles.codAlumno WHERE Alumno.IDAlumno=? AND Nota.Aprobado=0 "
                       "AND Evaluacion.codNumEvaluacion=?"),
        {alumno, evaluacion});
    QStringList marcas;
    for (; !rs.eof(); rs.moveNext()) {
        valores << rs.value(0);
        marcas << QStringLiteral("?");
    }
    if (marcas.isEmpty())
        return {};
    return QStringLiteral(" AND Alumno_Materia.codMateriaDetalles IN (%1)").arg(marcas.join(u','));
}

bool LineasBoletin::GenerarMateriasAlumno(qint32 alumno, qint32 evaluacion, bool final, qint32 boletin,
                                          ProgresoBoletines& progreso)
{
    if (m_opciones.tipoEnsenanza < 1 || m_opciones.tipoEnsenanza > 9)
        return true;   // no teaching type of a report card: no subject lines

    QVariantList filtro;
    const QString condicionSuspensas = FiltroSuspensas(alumno, evaluacion, filtro);
    // The subjects of other kinds than 2 under their own id, then those of
    // kind 2 (objectives) under the id of the subject they hang under.
    const QString desde = QStringLiteral(
        " FROM TipoMateria INNER JOIN ((MateriaDetalles INNER JOIN Alumno_Materia ON "
        "MateriaDetalles.IDMateriaDetalles=Alumno_Materia.codMateriaDetalles) INNER JOIN Alumno_MateriaDetalles ON "
        "MateriaDetalles.IDMateriaDetalles=Alumno_MateriaDetalles.codMateriaDetalles) ON "
        "TipoMateria.IDTipoMateria=MateriaDetalles.codTipoMateria WHERE Alumno_MateriaDetalles.codAlumno=? AND "
        "(Alumno_MateriaDetalles.codNumEvaluacion=? OR Alumno_MateriaDetalles.codNumEvaluacion=0) AND "
        "TipoMateria.codEspecificarTipoMateria");
    const QString sql =
        QStringLiteral("SELECT DISTINCT Alumno_MateriaDetalles.Orden AS Orden3, TipoMateria.codEspecificarTipoMateria, "
                       "TipoMateria.codEspecificarTipoMateria AS orden2, Alumno_Materia.NombreMateria AS Materia, "
                       "MateriaDetalles.IDMateriaDetalles AS IDMateria, MateriaDetalles.IDMateriaDetalles AS orden1, "
                       "Alumno_Materia.codMateriaDetallesAsociada AS codMateriaAsociada, "
                       "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles")
        + desde + QStringLiteral("<>2") + condicionSuspensas
        + QStringLiteral(" UNION SELECT DISTINCT Alumno_MateriaDetalles.Orden AS Orden3, "
                         "TipoMateria.codEspecificarTipoMateria, TipoMateria.codEspecificarTipoMateria AS orden2, "
                         "Alumno_Materia.NombreMateria AS Materia, Alumno_Materia.codMateriaDetallesAsociada AS IDMateria, "
                         "Alumno_Materia.codMateriaDetallesAsociada AS orden1, "
                         "Alumno_Materia.codMateriaDetallesAsociada AS codMateriaAsociada, "
                         "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles")
        + desde + QStringLiteral("=2") + condicionSuspensas + QStringLiteral(" ORDER BY orden1, orden2, Orden3");
    QVariantList valores{alumno, evaluacion};
    valores << filtro;
    valores << alumno << evaluacion;
    valores << filtro;
    plat::db::Recordset materias = m_publicacion.execute(sql, valores);
    const Notas notas = LeerNotas(alumno, evaluacion, final);

    const int total = materias.recordCount();
    progreso.Materias(total);
    std::vector<Linea> lineas;
    lineas.reserve(size_t(total));
    qint32 siguienteId = 0;
    qint32 grupo = 0;
    for (int posicion = 1; !materias.eof(); materias.moveNext(), ++posicion) {
        Linea linea;
        linea.materia = materias.value(QStringLiteral("Materia")).toString();
        progreso.Materia(linea.materia, posicion, total);
        progreso.Ceder();

        const std::vector<FilaNotas> filas =
            notas.filas.value(materias.value(QStringLiteral("IDAlumno_MateriaDetalles")).toLongLong());
        for (int h = 0; h < Huecos; ++h) {
            const Descripcion descripcion = DescripcionDe(m_opciones.tipoEnsenanza, final, h);
            if (descripcion == Descripcion::Ninguna)
                continue;
            // The first grade row with a grade in the slot; in an ordinary
            // evaluation a grade id that Nota lacks gives no text, in a final
            // one such a row is passed over (the look-up starts from Nota).
            for (const FilaNotas& fila : filas) {
                if (fila.codigos[size_t(h)] <= 0)
                    continue;
                const NotaPublicacion* nota = m_notas.Buscar(fila.codigos[size_t(h)]);
                if (final && !nota)
                    continue;
                if (final)
                    linea.medida = TextoMedida(fila.medida);
                linea.textos[size_t(h)] = TextoDe(nota, descripcion);
                break;
            }
        }
        if (!final && m_opciones.marcarRecuperacion) {
            for (const FilaNotas& fila : filas) {
                if (fila.recuperacion <= 0)
                    continue;
                const NotaPublicacion* nota = m_notas.Buscar(fila.recuperacion);
                if (!TextoDe(nota, DescripcionDe(m_opciones.tipoEnsenanza, final, 0)).isEmpty() && nota->aprobado)
                    linea.textos[0] += QStringLiteral(" (+)");
                break;
            }
        }

        ++m_contador;
        if (posicion == 1)
            siguienteId = m_contador;
        linea.tipoMateria = materias.value(QStringLiteral("codEspecificarTipoMateria"));
        if (linea.tipoMateria.toLongLong() != 2)
            grupo = m_contador;
        linea.grupo = grupo;
        linea.orden = materias.value(QStringLiteral("Orden3")).toLongLong();
        linea.idMateria = materias.value(QStringLiteral("IDMateria"));
        linea.asociada = materias.value(QStringLiteral("codMateriaAsociada"));
        lineas.push_back(std::move(linea));

        progreso.Ceder();
        if (progreso.Cancelado())
            return false;
    }

    // Each subject that hangs under no other, by its order, followed by the
    // lines that hang under it, by theirs; a line whose subject is not among
    // the pupil's is not written. A flag of its own marks a written line,
    // so an order of 255 or more is an order like any other.
    auto siguiente = [&](auto&& cumple) -> Linea* {
        Linea* mejor = nullptr;
        for (Linea& l : lineas)
            if (!l.escrita && cumple(l) && (!mejor || l.orden < mejor->orden))
                mejor = &l;
        return mejor;
    };
    while (Linea* padre = siguiente([](const Linea& l) { return l.asociada.toLongLong() == 0; })) {
        padre->escrita = true;
        Escribir(*padre, siguienteId++, boletin, alumno);
        const qlonglong id = padre->idMateria.toLongLong();
        while (Linea* hija = siguiente([id](const Linea& l) { return l.asociada.toLongLong() == id; })) {
            hija->escrita = true;
            Escribir(*hija, siguienteId++, boletin, alumno);
        }
    }
    progreso.Ceder();
    return !progreso.Cancelado();
}

void LineasBoletin::Escribir(const Linea& linea, qint32 id, qint32 boletin, qint32 alumno)
{
    m_informes.execute(
        QStringLiteral("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codBoletin, idalumno, Materia, Nota, "
                       "NotaActitud, NotaObservacion, NotaConcepto, NotaProcedimiento, codEspecificarTipoMateria, grupo, "
                       "seguimiento12, seguimiento13, seguimiento14, seguimiento15, seguimiento16, marca17, marca18, "
                       "marca19, marca20, marca21, LiteralValorActitud, LiteralValorActitud2, literaltiponota1, "
                       "MedidasAdoptadas, codmateriaasociada, idmateria) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,'','','','','',0,0,0,0,0,?,?,?,?,?,?)"),
        {id, boletin, alumno, linea.materia, linea.textos[0], linea.textos[1], linea.textos[2], linea.textos[3],
         linea.textos[4], linea.tipoMateria, linea.grupo, m_etiquetas.tipoMateria, m_etiquetas.tipoNota2,
         m_etiquetas.tipoNota1, linea.medida, linea.asociada, linea.idMateria});
}

} // namespace informes::boletines
