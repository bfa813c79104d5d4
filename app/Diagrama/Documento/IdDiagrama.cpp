#include "IdDiagrama.h"

#include <QRandomGenerator>

#include <chrono>

QString enBase36(quint64 valor)
{
    return QString::number(valor, 36);
}

QString nuevoIdDiagrama()
{
    const auto microsegundos = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const quint32 azar = QRandomGenerator::global()->generate();
    return enBase36(static_cast<quint64>(microsegundos.count())) + enBase36(azar);
}
