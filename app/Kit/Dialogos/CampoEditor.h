#pragma once

#include "app_export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class Animacion;

// La decoración de todo campo de texto de los diálogos del editor: relleno rellenoCampo, radio 10, sin
// línea en reposo y con una de 1,4 px en el acento mientras tiene el foco; relleno interior de 12 en los
// cuatro lados (denso); la etiqueta (13 px, Tokens::textoInactivo) dentro mientras el campo está vacío y sin
// foco, y flotando sobre el borde de arriba (en el acento si tiene el foco) en otro caso; la pista, si la
// hay, mientras la etiqueta flota y el campo está vacío. Nada más: ni contador, ni sufijo, ni estilo de
// error propio.
//
//      Etiqueta            ← flota sobre el borde (en el acento con el foco)
//   ╭──────────────────╮
//   │ texto del campo  │  12 de relleno
//   ╰──────────────────╯
class APP_EXPORT CampoDecoradoEditor : public QWidget
{
    Q_OBJECT
public:
    // Se queda con `campo` (un QLineEdit o un QPlainTextEdit), le quita su marco y su fondo y lo pone dentro.
    CampoDecoradoEditor(QWidget* campo, QString etiqueta, std::optional<QString> pista = std::nullopt,
                        QWidget* padre = nullptr);

    QWidget* campo() const { return _campo; }
    QString etiqueta() const { return _etiqueta; }
    void fijarEtiqueta(const QString& etiqueta)
    {
        if (etiqueta == _etiqueta)
            return;
        _etiqueta = etiqueta;
        update();
    }
    std::optional<QString> pista() const { return _pista; }
    void fijarPista(std::optional<QString> pista)
    {
        if (pista == _pista)
            return;
        _pista = std::move(pista);
        refrescar();
    }
    // Otro relleno que el de los diálogos (un campo sobre el fondo gris de una página va en blanco).
    void fijarColorRelleno(QColor color)
    {
        _relleno = color;
        update();
    }
    QColor colorRelleno() const { return _relleno; }
    // La etiqueta está arriba (el campo tiene el foco o algo escrito).
    bool etiquetaFlotante() const;
    bool conFoco() const { return _foco; }
    // El color con que se pinta ahora la etiqueta y la línea del borde (transparente sin foco).
    QColor colorEtiqueta() const;
    QColor colorBorde() const;
    // Donde se pinta ahora la etiqueta: dentro, donde empieza el texto; arriba, sobre el borde.
    QRectF zonaEtiqueta() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    bool vacio() const;
    void refrescar();
    QRectF caja() const;

    QPointer<QWidget> _campo;
    QString _etiqueta;
    std::optional<QString> _pista;
    bool _foco = false;
    QColor _relleno;
    Animacion* _flotar;
};

// La decoración de un campo de los diálogos del editor: `campo` dentro de un `CampoDecoradoEditor` con
// la etiqueta (obligatoria) y la pista (opcional) dadas. Devuelve el widget que se pone en el diálogo.
APP_EXPORT CampoDecoradoEditor* decoracionCampoEditor(QWidget* campo, QString etiqueta,
                                                      std::optional<QString> pista = std::nullopt);
