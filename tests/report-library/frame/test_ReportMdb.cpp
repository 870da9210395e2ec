/*
 * Checks the layout of the shipped Report.mdb against what the report builders and the library
 * expect. For each staging table the test checks the column count and the named positions. It then
 * fills a row by position, matches text without regard to case, and refuses one value too many.
 * The same tables are compared, in order, with TablasIntermedias and with the database's own table
 * list. Other tests write through the column lists of the report by subject, and read the
 * catalogue in Nodo and Informe.
 */
#include "PruebaInformes.h"

#include "EjecucionInforme.h"

namespace {

class ReportMdbTest : public PruebaInformes {
protected:
    void SetUp() override
    {
        PruebaInformes::SetUp();
        // A connection of the test's own on the file, separate from any connection the library
        // opens.
        db.setDataSource(ruta("Informes/Report.mdb"));
        db.open();
    }
    QStringList columnas(const QString& tabla)
    {
        QStringList nombres;
        // Ordered by cid, the names come in declaration order, which is the order a positional
        // INSERT fills.
        plat::db::Recordset rs = db.execute(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabla});
        for (; !rs.eof(); rs.moveNext())
            nombres << rs.value(0).toString();
        return nombres;
    }
    plat::db::Connection db;
};

// Every staging table takes its rows by position with exactly the number of
// values its builders write, and names the columns that statements name at
// the positions whose meaning they carry.
TEST_F(ReportMdbTest, StagingTablesHaveTheirValuesInOrderAndTheirNamedColumns)
{
    // valores is the table's column count. nombradas need not be in order: Datos para Boletines
    // lists positions 3 to 5 last.
    const struct {
        const char* tabla;
        int valores;
        std::vector<std::pair<int, const char*>> nombradas;   // 1-based position, name
    } casos[] = {
        {"104 ResumenEvaluacion", 9, {{1, "codorden"}}},
        {"104 ResumenEvaluacion Materias", 16, {{1, "codorden"}}},
        {"104 ResumenEvaluacion Alumnos", 39,
         {{1, "codorden"}, {2, "idnumevaluacion"}, {4, "orden"}, {5, "alumno"}, {6, "nota01"}, {8, "nota02"},
          {34, "nota15"}, {39, "idalumno"}}},
        {"104 ResumenEvaluacion MatSusp", 19, {{1, "codorden"}, {2, "idnumevaluacion"}}},
        {"104 ResumenEvaluacionINF-PRI", 10, {{1, "codorden"}}},
        {"104 ResumenEvaluacionINF_PRI Alumnos", 91, {{1, "codorden"}}},
        {"104 ResumenEvaluacionINF_PRI Notas", 50, {{1, "codorden"}, {2, "idnumevaluacion"}}},
        {"104 ResumenEvaluacionINF_PRI Susp", 49, {{1, "codorden"}, {2, "idnumevaluacion"}}},
        {"Datos para Boletines", 44,
         {{1, "IDBoletin"}, {9, "Evaluacion"}, {13, "Nombre"}, {16, "NombreTipoEnsenanza"}, {17, "Curso"},
          {18, "Seccion"}, {35, "LiteralMateria"}, {36, "LiteralNota"}, {37, "LiteralConcepto"},
          {38, "LiteralProcedimiento"}, {39, "LiteralActitud"}, {40, "LiteralObservacion"}, {3, "Centro"},
          {4, "CursoEscolar"}, {5, "NombreProfesor"}}},
        {"Evaluacion Boletines", 27,
         {{1, "IDEvaluacion"}, {2, "codBoletin"}, {4, "Materia"}, {5, "Nota"}, {6, "NotaActitud"},
          {7, "NotaObservacion"}, {8, "NotaConcepto"}, {9, "NotaProcedimiento"}, {10, "codEspecificarTipoMateria"},
          {22, "LiteralValorActitud"}, {23, "LiteralValorActitud2"}, {25, "MedidasAdoptadas"}}},
    };
    QStringList tablas;
    for (const auto& c : casos) {
        const QString tabla = QString::fromUtf8(c.tabla);
        tablas << tabla;
        const QStringList nombres = columnas(tabla);
        // The ASSERT stops before the lookup below, which would otherwise index past the end when
        // a table has fewer columns than a named position.
        ASSERT_EQ(nombres.size(), c.valores) << c.tabla;
        for (const auto& [posicion, nombre] : c.nombradas)
            EXPECT_EQ(nombres[posicion - 1], nombre) << c.tabla << " position " << posicion;

        QStringList marcas, sobra;
        QVariantList fila;
        for (int i = 0; i < c.valores; ++i) {
            marcas << "?";
            // The key column gets 7 and the others get a text with an apostrophe; bound as
            // parameters, the quote needs no escaping.
            fila << (i == 0 ? QVariant(7) : QVariant(QStringLiteral("O'Donnell")));
        }
        db.execute(QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(tabla, marcas.join(',')), fila);
        // Finding exactly one row by 7 in the first column shows the values landed by position.
        EXPECT_EQ(db.execute(QStringLiteral("SELECT %1 FROM [%2] WHERE %1=7").arg(nombres[0], tabla)).recordCount(), 1);
        // The first column typed TEXT, in column order; the next query compares it with a
        // lower-case literal (its quote doubled) against the stored mixed-case text.
        const QString texto =
            db.execute(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE type LIKE 'TEXT%' ORDER BY cid"), {tabla})
                .value(0)
                .toString();
        EXPECT_EQ(db.execute(QStringLiteral("SELECT * FROM [%1] WHERE %2='o''donnell'").arg(tabla, texto)).recordCount(), 1)
            << c.tabla << ": text compares without regard to case";
        // One more placeholder and value than the table has columns, so the INSERT has to throw.
        marcas << "?";
        fila << 1;
        EXPECT_THROW(db.execute(QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(tabla, marcas.join(',')), fila),
                     plat::db::DbError)
            << c.tabla << " takes no more values";
    }
    // TablasIntermedias must name the same tables in the same order as the cases above.
    EXPECT_EQ(informes::TablasIntermedias(), tablas);
    QStringList enLaBase = db.tableNames();
    // Removing the two catalogue tables leaves only the staging tables, compared in the order
    // tableNames gives them.
    enLaBase.removeAll("Nodo");
    enLaBase.removeAll("Informe");
    EXPECT_EQ(enLaBase, tablas) << "the staging tables, in the database's order";
}

TEST_F(ReportMdbTest, TheColumnListsOfTheReportBySubjectFitTheSameTables)
{
    // Columns are named in the report by subject's own order, not the table's, and cover the
    // fifteen named columns of Datos para Boletines.
    db.execute("INSERT INTO [Datos para Boletines] (IDBoletin, Evaluacion, Nombre, NombreTipoEnsenanza, Curso, "
               "Seccion, LiteralMateria, LiteralNota, LiteralConcepto, LiteralProcedimiento, LiteralActitud, "
               "LiteralObservacion, Centro, CursoEscolar, NombreProfesor) VALUES "
               "(1,'a','b','c','d','e','f','g','h','i','j','k','l','m','n')");
    db.execute("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codEspecificarTipoMateria, codBoletin, Materia, "
               "Nota, NotaConcepto, NotaProcedimiento, NotaActitud, NotaObservacion, LiteralValorActitud, "
               "MedidasAdoptadas, LiteralValorActitud2)VALUES(1, 1, 1, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i')");
    // The table is written in upper case here and read as the same table.
    EXPECT_EQ(db.execute("SELECT Nombre FROM [DATOS PARA BOLETINES]").value(0).toString(), "b")
        << "table names compare without regard to case";
    // Deleting through yet another spelling and then counting zero rows shows the DELETE reached
    // the same table.
    db.execute("DELETE FROM [Datos Para Boletines]");
    EXPECT_EQ(db.execute("SELECT COUNT(*) FROM [Datos para Boletines]").value(0).toInt(), 0);
}

TEST_F(ReportMdbTest, TheCatalogueShipsOneCategoryWithTheThreeReportsThatHaveAWizard)
{
    // The catalogue ships one root node (codPadre 0). Its Imagen is relative to the program
    // folder, where SetUp copied the picture.
    plat::db::Recordset nodos = db.execute("SELECT * FROM Nodo ORDER BY Orden");
    ASSERT_EQ(nodos.recordCount(), 1);
    EXPECT_EQ(nodos.value("codPadre").toInt(), 0);
    EXPECT_TRUE(QFile::exists(ruta(nodos.value("Imagen").toString()))) << "its picture is shipped";
    plat::db::Recordset informesNodo = db.execute("SELECT IDInforme FROM Informe WHERE codNodo=? ORDER BY IDInforme",
                                                  {nodos.value("IDNodo")});
    QList<int> ids;
    for (; !informesNodo.eof(); informesNodo.moveNext())
        ids << informesNodo.value(0).toInt();
    // Reports 1, 2 and 3 hang from that single node.
    EXPECT_EQ(ids, (QList<int>{1, 2, 3}));
}

} // namespace
