#pragma once
// What the tests of the report wizards' lists share: a list as a line of
// text, finding an entry, and choosing one in a combo box as the teacher
// does, with the arrow keys.

#include "comun/ListaDatos.h"

#include <QComboBox>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// The entries, the chosen one marked '*', a list that cannot be used with
// '~' in front.
inline QString TextoLista(const informes::ListaDatos& l)
{
    QStringList entradas;
    for (int i = 0; i < l.Cantidad(); ++i)
        entradas << l.TextoEn(i) + (i == l.Indice() ? QStringLiteral("*") : QString());
    return (l.activa ? QString() : QStringLiteral("~")) + entradas.join(QStringLiteral(", "));
}

// The index of the entry of that text; a failure when there is none.
inline int IndiceEn(const informes::ListaDatos& l, const QString& texto)
{
    for (int i = 0; i < l.Cantidad(); ++i)
        if (l.TextoEn(i) == texto)
            return i;
    ADD_FAILURE() << "no entry " << texto.toStdString();
    return -1;
}

inline void ElegirConTeclas(QComboBox* combo, const QString& texto)
{
    const int indice = combo->findText(texto);
    ASSERT_GE(indice, 0) << texto.toStdString();
    ASSERT_TRUE(combo->isEnabled());
    while (combo->currentIndex() < indice)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > indice)
        QTest::keyClick(combo, Qt::Key_Up);
}
