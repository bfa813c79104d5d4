#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class QLabel;

namespace EditorPagina {

// El aviso de que se edita un borrador: una banda a todo lo ancho con el icono, el texto con la hora del
// borrador, "Descartar borrador" y el botón de cerrarlo. Aparece y se va animando su alto en 220 ms.
class APP_EXPORT AvisoBorrador : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 220;

    AvisoBorrador(std::function<void()> alDescartar, std::function<void()> alCerrar,
                  QWidget* padre = nullptr);
    static QString texto(const std::optional<QDateTime>& hora);

    // Se muestra (con la hora del borrador cargado) o se esconde, animando el alto.
    void mostrar(bool visible, const std::optional<QDateTime>& hora = std::nullopt);
    bool mostrado() const { return _visible; }
    // La fracción del alto a la vista (0 escondido, 1 entero).
    double fraccion() const;
    QString textoMostrado() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _aplicar();
    int _altoLleno() const;
    void _colocarContenido();

    bool _visible = false;
    QWidget* _contenido;
    QLabel* _texto;
    Animacion* _altura;
};

} // namespace EditorPagina
