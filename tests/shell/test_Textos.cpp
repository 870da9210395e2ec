// The texts the program shows come from its string table, in every language
// it ships.

#include "Textos.h"

#include "system/StringTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

using plat::sys::StringTable;

TEST(TextosTest, TheProgramsOwnMessagesHaveTheirTextInEveryLanguage)
{
    brumel::Texto(100);   // makes the program's tables available
    const StringTable es = StringTable::load(":/strings/brumel.tsv");
    // Not deleted files, the damaged publication (message, row, refusal), the
    // "own copy" refusal, the question before a re-import replaces grades not
    // yet exported, the two bounds of inflating, the refusal of a publication
    // that holds more than data and what it names, the refusal of a link
    // leading out of the folder, the refusal of a generated column, of a
    // key not stored as an integer and of rows held twice under one key.
    const int ids[] = {1917, 4922, 4923, 4924, 4925, 4926, 4930, 4931, 4940, 4941,
                       4942, 4943, 4944, 4945, 4946, 4947, 4960, 4961, 4962};
    // A trigger and a view read the same in Catalan.
    const std::set<std::pair<std::string, int>> iguales = {{"ca", 4941}, {"ca", 4942}};
    for (const char* idioma : {"ca", "eu"}) {
        StringTable propia; // the language's own table, without the Spanish texts it lacks
        ASSERT_TRUE(propia.loadFile(QString(":/strings/brumel.%1.tsv").arg(idioma)));
        for (int id : ids) {
            SCOPED_TRACE(std::string(idioma) + " " + std::to_string(id));
            ASSERT_TRUE(es.text(id).has_value());
            ASSERT_TRUE(propia.text(id).has_value());
            EXPECT_EQ(*propia.text(id) == *es.text(id), iguales.count({idioma, id}) == 1) << "translated";
            for (const char* nombre : {"%1", "%2", "%3"})
                EXPECT_EQ(propia.text(id)->contains(nombre), es.text(id)->contains(nombre)) << "names what it speaks of";
        }
    }
}

TEST(TextosTest, LineBreaksAreOfOneKind)
{
    brumel::Texto(100);
    for (const char* idioma : {"es", "ca", "eu"}) {
        const StringTable tabla = StringTable::load(":/strings/brumel.tsv", idioma);
        for (int id = 0; id < 10000; ++id)
            if (const auto texto = tabla.text(id)) {
                EXPECT_FALSE(texto->contains('\r')) << idioma << " " << id;
            }
    }
}
