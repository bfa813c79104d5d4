#include "BarraCarga.h"

#include <QProgressBar>
#include <QVBoxLayout>

QProgressBar* barraCarga(QWidget* padre)
{
    auto* barra = new QProgressBar(padre);
    barra->setRange(0, 0);
    barra->setTextVisible(false);
    barra->setFixedSize(160, 4);
    return barra;
}

QProgressBar* ponerBarraCargaCentrada(QVBoxLayout* columna, QWidget* padre)
{
    QProgressBar* barra = barraCarga(padre);
    columna->addStretch(1);
    columna->addWidget(barra, 0, Qt::AlignHCenter);
    columna->addStretch(1);
    return barra;
}
