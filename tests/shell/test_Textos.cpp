// The texts the program shows come from its string table, in every language
// it ships.

#include "Textos.h"

#include "system/StringTable.h"

#include <gtest/gtest.h>

using plat::sys::StringTable;

TEST(TextosTest, TheProgramsOwnMessagesHaveTheirTextInEveryLanguage)
{
    brumel::Texto(100);   // makes the program's tables available
    const StringTable es = StringTable::load(":/strings/brumel.tsv");
    // Not deleted files, the damaged publication (message, row, refusal), the
    // "own copy" refusal, the question before a re-import replaces grades not
    // yet exported, the two bounds of inflating, the refusal of a publication
    // that holds more than data and what it names (a trigger and a view read
    // the same in Catalan), the refusal of a link leading out of the folder.
    const int ids[] = {1917, 4922, 4923, 4924, 4925, 4926, 4930, 4931, 4940, 4943, 4944, 4945, 4946, 4947};
    for (const char* idioma : {"ca", "eu"}) {
        const StringTable tabla = StringTable::load(":/strings/brumel.tsv", idioma);
        for (int id : ids) {
            SCOPED_TRACE(std::string(idioma) + " " + std::to_string(id));
            ASSERT_TRUE(es.text(id).has_value());
            ASSERT_TRUE(tabla.text(id).has_value());
            EXPECT_NE(*tabla.text(id), *es.text(id)) << "translated";
            EXPECT_EQ(tabla.text(id)->contains("%1"), es.text(id)->contains("%1")) << "names what it speaks of";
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
