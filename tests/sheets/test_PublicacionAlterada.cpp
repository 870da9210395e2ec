// The demo publication changed at random from a seed, as a damaged or odd
// central system could write it: a row the loads do without deleted, or a
// stored number made a fraction, a text, bytes or a number past the field
// it is read into. Then every family of sheets is opened by the tutor of
// 2º ESO A and saved with no edit. Each opening is either refused with the
// type-mismatch (13) or the overflow (6) naming the file, the table, the
// column and the row of the value changed, or the sheet opens (or says it
// has nothing to grade) and "&Aceptar" closes it, leaving every row of the
// publication as it was, storage class included: it only adds the rows of
// the objectives it carries. A seed that fails is printed, and kept among
// the fixed seeds below.

#include "PruebaHojaTutora.h"

#include "frmNotaManual.h"
#include "frmNotaManualFinal.h"
#include "frmNotaManualFinalpte.h"
#include "frmNotaManualpte.h"
#include "frmNotaMateria.h"
#include "frmNotaMateriaFinal.h"
#include "frmNotaMateriaFinalpte.h"
#include "frmNotaMateriapte.h"

#include <QFileInfo>
#include <QSet>

#include <random>

using namespace brumel;
using recorrido::crear;

namespace {

// Seeds that once found a fault, checked before the random ones.
const std::uint32_t SemillasFijas[] = {
    146108039, // a subject row's kind, read with the pupils' subject rows, refused without naming its row
    146108082, // a subject's central id, likewise
    120,       // a grade kind's order, read once per name and order, likewise
    140,       // a tutor observation's code, in a table without a key, likewise
    301,       // a grade's Aprobado, read by the save alone: the sheet opened and its save failed
};
constexpr int SemillasAlAzar = 30;

// The tables whose numbers a sheet reads, and those whose rows a load does
// without: a grade row, a pupil's row of an evaluation, a subject row, a
// name, a subject's details, a grade or a kind of grade, an observation.
const char* const TablasLeidas[] = {
    "Personal", "Curso", "Seccion", "NumEvaluacion", "Seccion_NumEvaluacion", "Alumno", "SistemaCalificacion",
    "TipoMateria", "TipoNota", "Nota", "ObsTutor", "MateriaDetalles", "Alumno_Materia", "Alumno_MateriaDetalles",
    "Alumno_NumEvaluacion", "Evaluacion", "EvaluacionActa", "AlumnoPte_MatDet", "EvaluacionPte", "EvaluacionActaPte",
};
const char* const TablasPrescindibles[] = {
    "Evaluacion", "EvaluacionActa", "EvaluacionPte", "EvaluacionActaPte", "Alumno_NumEvaluacion",
    "Alumno_MateriaDetalles", "AlumnoPte_MatDet", "Alumno_Materia", "MateriaDetalles", "Nota", "TipoNota", "ObsTutor",
};
// The tables a save adds the rows of a carried objective to.
const QSet<QString> TablasLlevadas = {"Alumno_MateriaDetalles", "Evaluacion", "Alumno_NumEvaluacion"};

// The first number past the field a column is read into.
QString FueraDelCampo(const QString& tabla, const QString& columna)
{
    if (columna == "Ausencias" || columna == "Retrasos" || columna == "Orden")
        return "32768";
    if (columna == "RE_AC_DIV")
        return "256";
    if (tabla == "Alumno_NumEvaluacion" && columna == "Promocion")
        return "3";
    return "2147483648";
}

// A generator whose numbers are the same on every platform.
class Azar {
public:
    explicit Azar(std::uint32_t semilla) : m_motor(semilla) {}
    int hasta(int n) { return int(m_motor() % std::uint32_t(n)); }
    template <class T, std::size_t N>
    const T& uno(const T (&lista)[N]) { return lista[hasta(int(N))]; }

private:
    std::mt19937 m_motor;
};

// The change made: a row deleted, or a value changed in it.
struct Cambio {
    QString tabla, columna; // no column: the row is deleted
    QString valor;          // as SQL writes the value now held
    QStringList clave;      // "Column=value" of each key column of the row
    QString texto() const
    {
        return columna.isEmpty() ? QString("%1 (%2) deleted").arg(tabla, clave.join(", "))
                                 : QString("%1.%2 (%3) := %4").arg(tabla, columna, clave.join(", "), valor);
    }
};

} // namespace

class PublicacionAlteradaTest : public PruebaHojaTutora {
protected:
    QString archivo() const { return QFileInfo(publicacion()).absoluteFilePath(); }

    // The columns of a table: name, and whether it is its INTEGER PRIMARY
    // KEY (a rowid, which holds integers only) or part of its key.
    struct Columna {
        QString nombre;
        bool rowid;
        bool clave;
    };
    static std::vector<Columna> Columnas(const QString& tabla)
    {
        std::vector<Columna> columnas;
        int claves = 0;
        plat::db::Recordset rs = conNotas().execute("PRAGMA table_info(" + tabla + ")");
        for (; !rs.eof(); rs.moveNext()) {
            const bool clave = rs.value("pk").toInt() > 0;
            claves += clave;
            columnas.push_back({rs.value("name").toString(), clave && rs.value("type").toString() == "INTEGER", clave});
        }
        if (claves > 1)
            for (Columna& c : columnas)
                c.rowid = false;
        return columnas;
    }

    // Changes the publication as the seed says.
    static Cambio Cambiar(Azar& azar)
    {
        for (;;) {
            const bool borrar = azar.hasta(5) == 0;
            const QString tabla = borrar ? azar.uno(TablasPrescindibles) : azar.uno(TablasLeidas);
            const int filas = leer("SELECT COUNT(*) FROM " + tabla).toInt();
            if (filas == 0)
                continue;
            const qint64 rowid = leer(QString("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET %2")
                                          .arg(tabla)
                                          .arg(azar.hasta(filas)))
                                     .toLongLong();
            const std::vector<Columna> columnas = Columnas(tabla);
            Cambio cambio{tabla, {}, {}, {}};
            if (!borrar) {
                std::vector<QString> numeros;
                for (const Columna& c : columnas)
                    if (!c.rowid)
                        numeros.push_back(c.nombre);
                const QString columna = numeros[std::size_t(azar.hasta(int(numeros.size())))];
                const QString valores[] = {columna + " + 0.5", "CAST(" + columna + " AS TEXT) || 'x'",
                                           "CAST(CAST(" + columna + " AS TEXT) AS BLOB)",
                                           FueraDelCampo(tabla, columna)};
                const QString valor = azar.uno(valores);
                const QVariant antes = leer(QString("SELECT %1 FROM %2 WHERE rowid=?").arg(columna, tabla), {rowid});
                if (antes.isNull() || (antes.typeId() != QMetaType::LongLong))
                    continue; // Null stays Null; a changed value is changed again by another seed
                sql(QString("UPDATE %1 SET %2=%3 WHERE rowid=?").arg(tabla, columna, valor), {rowid});
                cambio.columna = columna;
                cambio.valor = plat::db::describeValue(
                    leer(QString("SELECT %1 FROM %2 WHERE rowid=?").arg(columna, tabla), {rowid}));
            }
            // A row is named by its key, or by its rowid in a table without one.
            for (const Columna& c : columnas)
                if (c.clave)
                    cambio.clave << c.nombre + "="
                                        + plat::db::describeValue(leer(
                                            QString("SELECT %1 FROM %2 WHERE rowid=?").arg(c.nombre, tabla), {rowid}));
            if (cambio.clave.isEmpty())
                cambio.clave << QString("rowid=%1").arg(rowid);
            if (borrar)
                sql(QString("DELETE FROM %1 WHERE rowid=?").arg(tabla), {rowid});
            return cambio;
        }
    }

    // Whether a refused opening names the value changed: its file, table,
    // column and row.
    ::testing::AssertionResult NombraElValor(const plat::db::DbError& e, const Cambio& cambio) const
    {
        const QString texto = e.description();
        const bool nombra =
            (e.number() == 6 || e.number() == 13) && !cambio.columna.isEmpty()
            && texto.contains(QString("de la columna '%1' de la tabla '%2'").arg(cambio.columna, cambio.tabla))
            && texto.contains("de la base de datos '" + archivo() + "'")
            && texto.contains(QString("(fila %1)").arg(cambio.clave.join(", ")));
        return nombra ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "Error " << e.number() << ": " << texto.toStdString();
    }

    // Opens a sheet of each family on the publication changed, and saves
    // it with no edit.
    void Recorrer(const Cambio& cambio)
    {
        const struct {
            const char* nombre;
            recorrido::CrearHoja crear;
            int evaluacion;
        } hojas[] = {
            {"by pupil", crear<frmNotaManual>, ids::evaluacion1},
            {"by subject", crear<frmNotaMateria>, ids::evaluacion1},
            {"final by pupil", crear<frmNotaManualFinal>, ids::evaluacionFinal},
            {"final by subject", crear<frmNotaMateriaFinal>, ids::evaluacionFinal},
            {"pending by pupil", crear<frmNotaManualpte>, ids::evaluacion1},
            {"pending by subject", crear<frmNotaMateriapte>, ids::evaluacion1},
            {"pending final by pupil", crear<frmNotaManualFinalpte>, ids::evaluacionFinal},
            {"pending final by subject", crear<frmNotaMateriaFinalpte>, ids::evaluacionFinal},
        };
        for (const auto& h : hojas) {
            SCOPED_TRACE(h.nombre);
            hoja.reset();
            script.messages.clear();
            const QStringList antes = volcado();
            try {
                hoja = recorrido::abrirHoja(h.crear, eleccionTutora(h.evaluacion));
            } catch (const plat::db::DbError& e) {
                EXPECT_TRUE(NombraElValor(e, cambio));
                EXPECT_EQ(volcado(), antes);
                continue;
            }
            if (hoja) {
                hoja->findChild<QAbstractButton*>("cmdAceptar")->click();
                EXPECT_EQ(hoja->result(), QDialog::Accepted) << script.texts().join('\n').toStdString();
            }
            const QStringList despues = volcado();
            const QSet<QString> ahora(despues.begin(), despues.end());
            const QSet<QString> previas(antes.begin(), antes.end());
            for (const QString& fila : antes)
                EXPECT_TRUE(ahora.contains(fila)) << "changed or lost: " << fila.toStdString();
            for (const QString& fila : despues) {
                if (!previas.contains(fila)) {
                    EXPECT_TRUE(TablasLlevadas.contains(fila.section(',', 0, 0))) << "added: " << fila.toStdString();
                }
            }
        }
    }

    // The publication afresh, changed by the seed, through every sheet.
    void Probar(std::uint32_t semilla)
    {
        hoja.reset();
        nuevaPublicacion();
        Azar azar(semilla);
        const Cambio cambio = Cambiar(azar);
        SCOPED_TRACE(QString("seed %1: %2").arg(semilla).arg(cambio.texto()).toStdString());
        Recorrer(cambio);
    }
};

TEST_F(PublicacionAlteradaTest, EverySheetRefusesAStoredValueItCannotHoldOrSavesEveryRowAsItWas)
{
    for (std::uint32_t semilla : SemillasFijas)
        Probar(semilla);
    // New seeds each run, printed with any failure.
    const std::uint32_t primera = std::random_device{}();
    for (int i = 0; i < SemillasAlAzar; ++i)
        Probar(primera + std::uint32_t(i));
}
