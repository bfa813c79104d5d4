#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QWidget>

#include <functional>

class QBuffer;
class QPdfDocument;
class QPdfView;

// Un documento PDF desde sus bytes, página tras página y ajustado al ancho, con una barra fina.
class APP_EXPORT VisorPDFScreen : public QWidget
{
    Q_OBJECT
public:
    VisorPDFScreen(QByteArray bytes, const QString& nombre, std::function<void()> cerrar,
                   QWidget* padre = nullptr);
    ~VisorPDFScreen() override;

    // Páginas del documento leído (0 si no se pudo leer).
    int paginas() const;

private:
    QByteArray _bytes;
    QBuffer* _buffer;
    QPdfDocument* _documento;
    QPdfView* _vista;
};
