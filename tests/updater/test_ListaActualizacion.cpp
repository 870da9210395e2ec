/*
 * Checks how LeerLista turns the raw bytes of an update list into four entry lists plus an
 * application data block. The table test runs each case through LeerLista and compares only the
 * entry texts, via textos, with the expected [FILES], [DLL], [DLLUnregister] and [FONT] lists. The
 * other tests check the line numbers kept with each entry, the [APLICATIONDATA] lines and the
 * element count.
 */
#include "ListaActualizacion.h"

#include <gtest/gtest.h>

using namespace actualizador;

namespace {

// Reduces entries to their texts in order, so comparisons see order, blanks and repeats but ignore
// line numbers.
QStringList textos(const QList<Entrada>& entradas)
{
    QStringList out;
    for (const Entrada& e : entradas)
        out << e.texto;
    return out;
}

TEST(ListaActualizacionTest, SectionsAndEntries)
{
    const struct {
        const char* nombre;
        QByteArray lista;
        QStringList archivos, dll, dllSinRegistro, fuentes;
    } casos[] = {
        {"only [FILES] with two lines", "[FILES]\n$APPPATH\\a.txt\n$APPPATH\\b.txt\n",
         {"$APPPATH\\a.txt", "$APPPATH\\b.txt"}, {}, {}, {}},
        {"lines before the first header are skipped", "hola\n\n[DLL]\nx.so\n", {}, {"x.so"}, {}, {}},
        {"a blank line after a header and inside a section is an entry", "[FILES]\n\na\n\nb\n",
         {"", "a", "", "b"}, {}, {}, {}},
        {"a header in another case is a header", "[files]\na\n[dllunregister]\nb\n[Font]\nc.ttf\n",
         {"a"}, {}, {"b"}, {"c.ttf"}},
        {"a header with a blank around it is an entry", "[FILES]\n[DLL] \n [DLL]\n", {"[DLL] ", " [DLL]"}, {}, {}, {}},
        {"a header right after another leaves that section empty", "[DLL]\n[FILES]\na\nb\n", {"a", "b"}, {}, {}, {}},
        {"a header on the last line leaves its section empty", "[FILES]\na\n[DLL]", {"a"}, {}, {}, {}},
        {"a header given twice adds to its section", "[DLL]\nuno.so\n[FILES]\nf\n[DLL]\ndos.so\n",
         {"f"}, {"uno.so", "dos.so"}, {}, {}},
        {"CR LF and a last line without a break", "[FILES]\r\na\r\nb", {"a", "b"}, {}, {}, {}},
        {"placeholders stay as written", "[FILES]\n$WINSYSPATH\\x.dll\n$winpath\\y\n[FONT]\n$WINPATH\\z.ttf\n",
         {"$WINSYSPATH\\x.dll", "$winpath\\y"}, {}, {}, {"$WINPATH\\z.ttf"}},
        {"a byte-order mark does not hide the first header", "\xEF\xBB\xBF[FILES]\na\n", {"a"}, {}, {}, {}},
        {"UTF-8 text", "[FILES]\n$APPPATH/Informes/Boletín.rpt\n", {"$APPPATH/Informes/Boletín.rpt"}, {}, {}, {}},
        {"Latin-1 text when not valid UTF-8", "[FILES]\n$APPPATH/Bolet\xEDn.rpt\n",
         {QString::fromUtf8("$APPPATH/Boletín.rpt")}, {}, {}, {}},
    };
    for (const auto& c : casos) {
        // Tags any failure with the case name, since every case goes through the same four
        // assertions.
        SCOPED_TRACE(c.nombre);
        const ListaActualizacion lista = LeerLista(c.lista);
        EXPECT_EQ(textos(lista.strArchivos), c.archivos);
        EXPECT_EQ(textos(lista.strDLL), c.dll);
        EXPECT_EQ(textos(lista.strDLLUnregister), c.dllSinRegistro);
        EXPECT_EQ(textos(lista.strFuentes), c.fuentes);
    }
}

TEST(ListaActualizacionTest, ApplicationDataIsReadAndLineNumbersAreKept)
{
    const ListaActualizacion lista =
        LeerLista("[APLICATIONDATA]\nOtra\nVersión\nAlguien\nOtra.exe\n.\n[FILES]\nuno\n\ndos\n");
    EXPECT_EQ(lista.datosAplicacion, QStringList({"Otra", "Versión", "Alguien", "Otra.exe", "."}));
    ASSERT_EQ(lista.strArchivos.size(), 3);
    EXPECT_EQ(lista.strArchivos[0].linea, 8);
    EXPECT_EQ(lista.strArchivos[2].linea, 10);
}

TEST(ListaActualizacionTest, EveryListCountsAtLeastOneElement)
{
    // One [FILES] entry and no other section: four elements, one per list.
    EXPECT_EQ(LeerLista("[FILES]\na\n").totalElementos(), 4);
    // There are two [FILES] entries and one [DLL] entry, and each empty list still counts one: 2 +
    // 1 + 1 + 1 = 5.
    EXPECT_EQ(LeerLista("[FILES]\na\nb\n[DLL]\nc\n").totalElementos(), 5);
    // An empty input has no entries at all and still counts one per list.
    EXPECT_EQ(LeerLista("").totalElementos(), 4);
}

} // namespace
