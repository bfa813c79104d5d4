#pragma once

#include "app_export.h"

#include <QLayout>
#include <QList>

// Disposición que coloca sus elementos en filas que se parten al llegar al ancho (los chips de
// filtros), con separación horizontal y vertical propias.
class APP_EXPORT FlujoChips : public QLayout
{
public:
    FlujoChips(int separacionH, int separacionV, QWidget* padre = nullptr);
    ~FlujoChips() override;

    void addItem(QLayoutItem* elemento) override;
    int count() const override { return static_cast<int>(_elementos.size()); }
    QLayoutItem* itemAt(int indice) const override;
    QLayoutItem* takeAt(int indice) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int colocar(const QRect& rect, bool aplicar) const;

    QList<QLayoutItem*> _elementos;
    int _h;
    int _v;
};
