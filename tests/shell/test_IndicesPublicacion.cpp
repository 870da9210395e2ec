#include "ProgramaPrueba.h"

#include "ExportarPublicacion.h"
#include "ImportacionPublicacion.h"
#include "IndicesPublicacion.h"
#include "cIFunciones.h"
#include "denBrumel.h"

#include "db/Database.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace brumel;
using plat::db::Connection;

namespace {

// How the sheets look rows up, each by a key.
const char* const Busquedas[] = {
    "SELECT * FROM Evaluacion WHERE CodNumEvaluacion=1 AND CodAlumno_MateriaDetalles=101",
    "SELECT Recuperacion, CodNotaR FROM Evaluacion WHERE CodNumEvaluacion=1 AND CodAlumno_MateriaDetalles=101",
    "SELECT * FROM EvaluacionActa WHERE CodNumEvaluacion=6 AND CodAlumno_MateriaDetalles=101",
    "SELECT * FROM Alumno_MateriaDetalles WHERE CodAlumno=1 AND CodMateriaDetallesAsociada=0",
    "SELECT Orden FROM Alumno_MateriaDetalles WHERE CodAlumno=1 AND CodNumEvaluacion=2 AND CodMateriaDetalles=3",
    "SELECT NombreMateria FROM Alumno_Materia WHERE CodMateriaDetalles=1",
    "SELECT NombreMateria FROM Alumno_Materia WHERE CodMateriaDetallesAsociada=1",
    "SELECT IDMateriaDetalles FROM MateriaDetalles WHERE CodMateria=11",
    "SELECT * FROM Alumno_NumEvaluacion WHERE CodAlumno=1 AND CodNumEvaluacion=1",
    "SELECT * FROM Alumno WHERE CodSeccion=1",
    "SELECT * FROM AlumnoPte_MatDet WHERE CodAlumno=2",
    "SELECT * FROM EvaluacionPte WHERE CodNumEvaluacion=1 AND CodAlumnoPte_MatDet=1",
    "SELECT * FROM EvaluacionActaPte WHERE CodNumEvaluacion=6 AND CodAlumnoPte_MatDet=1",
};

// The statements of the list whose plan reads a whole table; those on a
// table the publication lacks are left out.
QStringList SinIndice(const QString& bd)
{
    Connection c("Data Source=" + bd + ";");
    c.open();
    const QStringList tablas = c.tableNames();
    QStringList recorridas;
    for (const char* sql : Busquedas) {
        const QString tabla = QString::fromLatin1(sql).section(QLatin1String(" FROM "), 1).section(' ', 0, 0);
        if (!tablas.contains(tabla))
            continue;
        plat::db::Recordset plan = c.execute(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1String(sql));
        for (; !plan.eof(); plan.moveNext())
            if (plan.value(QStringLiteral("detail")).toString().startsWith(QLatin1String("SCAN ")))
                recorridas << QLatin1String(sql);
    }
    return recorridas;
}

// Every object of a database's schema with its statement.
QStringList Esquema(const QString& bd)
{
    Connection c("Data Source=" + bd + ";");
    c.open();
    QStringList objetos;
    plat::db::Recordset rs = c.execute("SELECT type, name, sql FROM sqlite_schema ORDER BY type, name");
    for (; !rs.eof(); rs.moveNext())
        objetos << rs.value(0).toString() + ' ' + rs.value(1).toString() + ": " + rs.value(2).toString();
    return objetos;
}

} // namespace

class IndicesPublicacionTest : public ProgramaPrueba {
protected:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        fixtures::createBrumelDb(ruta("Brumel.mdb"));
        fixtures::addCentro(ruta("Brumel.mdb"), {1, "IES Río Ebro", 4501, "2026/2027"});
        QDir(carpeta.path()).mkpath("destino");
        Connection& con = denBrumel::instancia().conPublicacion();
        cIFunciones().EstablecerRutaConexion(con, ruta("Brumel.mdb"));
        con.open();
    }

    // The publication file as the central system hands it, and its database.
    QString archivo(const fixtures::PublicationOptions& opciones = {})
    {
        const QString publicado = fixtures::createPublicationFile(ruta("Importar"), opciones);
        cIFunciones().Comprimir(publicado, ruta("original.mdb"), cIFunciones::Descomprimir);
        return publicado;
    }
    ImportacionPublicacion::Informe importar(const QString& publicado)
    {
        return ImportacionPublicacion(denBrumel::instancia().conPublicacion())
            .ImportarEnCentro(publicado, 1, "IES Río Ebro");
    }
};

// An imported publication finds every row the sheets look up by an index;
// the publication the central system sent has none of them.
TEST_F(IndicesPublicacionTest, TheImportedCopyFindsEveryRowTheSheetsLookUpByAnIndex)
{
    struct Caso {
        const char* nombre;
        bool pendientes;
        int sinIndice; // in the publication as sent
    } casos[] = {
        {"with pending subjects", true, int(std::size(Busquedas))},
        {"without pending subjects", false, int(std::size(Busquedas)) - 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fixtures::PublicationOptions opciones;
        opciones.pendingTables = c.pendientes;
        const QString publicado = archivo(opciones);
        EXPECT_EQ(SinIndice(ruta("original.mdb")).size(), c.sinIndice);

        const ImportacionPublicacion::Informe informe = importar(publicado);
        ASSERT_EQ(informe.resultado, ImportacionPublicacion::Resultado::Importada);
        const QStringList recorridas = SinIndice(informe.rutaDestino);
        EXPECT_TRUE(recorridas.isEmpty()) << recorridas.join('\n').toStdString();

        // Opening the copy for grade entry finds every index it makes
        // already there, and writes nothing.
        const QStringList importado = Esquema(informe.rutaDestino);
        const QDateTime escrito = QFileInfo(informe.rutaDestino).lastModified();
        {
            Connection abierta("Data Source=" + informe.rutaDestino + ";");
            abierta.open();
            CrearIndicesAlAbrir(abierta);
        }
        EXPECT_EQ(Esquema(informe.rutaDestino), importado);
        EXPECT_EQ(QFileInfo(informe.rutaDestino).lastModified(), escrito);

        denBrumel::instancia().conPublicacion().execute("DELETE FROM Publicacion_Usuario");
        denBrumel::instancia().conPublicacion().execute("DELETE FROM Aux");
        QFile::remove(informe.rutaDestino);
        QFile::remove(ruta("original.mdb"));
    }
}

// The file an export hands back carries the publication's own schema,
// whether the local copy is kept or deleted; a kept copy gets its indexes
// back when it is opened again. The file's own indexes and tables are the
// file's, whatever their names: a central system's UNIQUE index named as a
// lookup index, one named so in other letters, or a table of such a name,
// import, leave the lookups indexed under other names, and are handed back
// as they came, in a file SQLite finds sound. The lookup indexes an earlier
// version made in a copy go at its export too.
TEST_F(IndicesPublicacionTest, TheExportedFileCarriesOnlyThePublicationsOwnSchema)
{
    const QString anterior = "CREATE INDEX [IX_Brumel_Evaluacion] ON [Evaluacion] "
                             "(CodAlumno_MateriaDetalles,CodNumEvaluacion,Recuperacion,CodNotaR)";
    const struct {
        const char* nombre;
        QStringList propios;        // what the central system adds to the publication
        bool copiaAnterior = false; // the copy holds the lookup index an earlier version made
    } casos[] = {
        {"the publication's own schema alone", {}},
        {"a unique index of the file's under a lookup index's name",
         {"CREATE UNIQUE INDEX IX_Brumel_Evaluacion ON Evaluacion (CodAlumno_MateriaDetalles, CodNumEvaluacion)"}},
        {"indexes of the file's under lookup indexes' names in other letters",
         {"CREATE INDEX ix_brumel_alumno_numevaluacion ON Alumno_NumEvaluacion (CodNumEvaluacion)",
          "CREATE INDEX [IX_BRUMEL_MATERIADETALLES] ON [MateriaDetalles] (CodMateria)"}},
        {"a table of the file's under a lookup index's name",
         {"CREATE TABLE IX_Brumel_Alumno (Id INTEGER PRIMARY KEY, Texto TEXT)",
          "INSERT INTO IX_Brumel_Alumno VALUES (1, 'de la central')"}},
        {"a copy imported by an earlier version", {}, true},
    };
    for (const auto& c : casos)
        for (const int eliminar : {plat::sys::ResNo, plat::sys::ResYes}) {
            SCOPED_TRACE(std::string(c.nombre) + (eliminar == plat::sys::ResYes ? ", deleted afterwards" : ", kept"));
            fixtures::PublicationOptions opciones;
            opciones.amend = [&](Connection& db) {
                for (const QString& sql : c.propios)
                    db.execute(sql);
            };
            const ImportacionPublicacion::Informe informe = importar(archivo(opciones));
            ASSERT_EQ(informe.resultado, ImportacionPublicacion::Resultado::Importada)
                << script.texts().join('|').toStdString();
            EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
            const QStringList original = Esquema(ruta("original.mdb"));
            const QStringList importado = Esquema(informe.rutaDestino);
            ASSERT_NE(importado, original);
            for (const QString& objeto : original)
                EXPECT_TRUE(importado.contains(objeto)) << objeto.toStdString();
            EXPECT_TRUE(SinIndice(informe.rutaDestino).isEmpty()) << SinIndice(informe.rutaDestino).join('\n').toStdString();
            if (c.copiaAnterior) {
                Connection copia("Data Source=" + informe.rutaDestino + ";");
                copia.open();
                copia.execute("DROP INDEX IX_Brumel_Evaluacion");
                copia.execute(anterior);
            }

            script.answerMessage(eliminar);
            script.answerFile(ruta("destino/PUB1.mdb"));
            ExportarPublicacion(denBrumel::instancia().conPublicacion(),
                                {[&] { QFile::remove(informe.rutaDestino); }, [] {}, [](bool) {}})
                .Ejecutar(informe.idPublicacion, informe.rutaDestino);
            ASSERT_TRUE(
                cIFunciones().Comprimir(ruta("destino/PUB1.mdb"), ruta("vuelta.mdb"), cIFunciones::Descomprimir));
            EXPECT_EQ(Esquema(ruta("vuelta.mdb")), original);
            {
                Connection vuelta("Data Source=" + ruta("vuelta.mdb") + ";");
                vuelta.open();
                EXPECT_EQ(vuelta.execute("PRAGMA integrity_check").value(0).toString(), "ok");
            }

            if (eliminar == plat::sys::ResNo) {
                Connection local("Data Source=" + informe.rutaDestino + ";");
                local.open();
                CrearIndicesAlAbrir(local);
                local.close();
                EXPECT_TRUE(SinIndice(informe.rutaDestino).isEmpty());
            }
            denBrumel::instancia().conPublicacion().execute("DELETE FROM Publicacion_Usuario");
            denBrumel::instancia().conPublicacion().execute("DELETE FROM Aux");
            script.messages.clear();
            for (const QString& f :
                 {informe.rutaDestino, ruta("destino/PUB1.mdb"), ruta("vuelta.mdb"), ruta("original.mdb")})
                QFile::remove(f);
        }
}
