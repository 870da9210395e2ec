#pragma once
// A box of digits whose length limit holds for what the teacher types, not
// for what the sheet shows in it: a stored count longer than the limit
// shows whole. The teacher may type digits only (also when pasting) and
// never make the text longer than the limit; from a longer text he may
// only take characters away.

#include <QValidator>

class QLineEdit;

namespace brumel {

class CifrasTecleadas : public QValidator {
public:
    // The box's designed maximum length becomes the limit of what is typed,
    // and the box itself shows any text whole.
    explicit CifrasTecleadas(QLineEdit& caja);

    State validate(QString& texto, int& posicion) const override;

private:
    int m_limite;
    QString m_anterior; // the text the box shows before the edit validated
};

} // namespace brumel
