#include "materias/ArchivoMaterias.h"

#include "ReglasInforme.h"

#include <gtest/gtest.h>

namespace {

using informes::materias::ArchivoInformeMaterias;

// The file of every teaching type and kind of evaluation: infant education
// one file for both, types 5 and 9 those of type 4, types 7 and 8 those of
// type 6, none outside 1 to 9; the runner gives none of them a subreport
// or a sort field, so the rows keep the builder's order.
TEST(ArchivoMateriasTest, ChoosesTheFileOfEachTeachingTypeAndKind)
{
    const QString infantil = "Informe de Infantil, BUP, COU, FP por materias.rpt";
    const QString bachillerato = "Informe de Bachillerato, CFGM, CFGS por materias.rpt";
    const QString bachilleratoFinal = "Informe de Bachillerato, CFGM, CFGS por materias Final.rpt";
    const QString esoFinal = "Informe de ESO, BUP, COU, FP por materias Final.rpt";
    const struct {
        int tipo;
        QString ordinaria, final;
    } casos[] = {
        {1, infantil, infantil},
        {2, "Informe de Primaria por materias.rpt", "Informe de Primaria, ESO por materias Final.rpt"},
        {3, "Informe de ESO por materias.rpt", esoFinal},
        {4, bachillerato, bachilleratoFinal},
        {5, bachillerato, bachilleratoFinal},
        {6, infantil, esoFinal},
        {7, infantil, esoFinal},
        {8, infantil, esoFinal},
        {9, bachillerato, bachilleratoFinal},
        {10, "", ""},
        {0, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(ArchivoInformeMaterias(c.tipo, false), c.ordinaria);
        EXPECT_EQ(ArchivoInformeMaterias(c.tipo, true), c.final);
        for (const QString& archivo : {c.ordinaria, c.final}) {
            if (archivo.isEmpty())
                continue;
            EXPECT_TRUE(informes::materias::NombresInformesMaterias().contains(archivo));
            for (bool alfabetico : {false, true}) {
                const informes::ReglasInforme reglas = informes::ReglasDe("/x/Informes/" + archivo, alfabetico);
                EXPECT_TRUE(reglas.subinformes.isEmpty());
                EXPECT_TRUE(reglas.campoOrden.isEmpty());
            }
        }
    }
    EXPECT_EQ(informes::materias::NombresInformesMaterias().size(), 7);
}

} // namespace
