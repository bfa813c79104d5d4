#pragma once

#include "app_export.h"

#include "Editor/Sesion/PresenciaEdicion.h"

#include <QPointer>
#include <QWidget>

class Animacion;

// `_OtrosEditando`: quién más edita el diagrama, tras el título de la barra. Sin otros editores no ocupa
// sitio; con ellos, una píldora a 12 del título con los tres primeros como avatares redondos de radio 12
// que se montan 6 (gris la otra ventana del mismo usuario, naranja los demás, con sus iniciales) y la
// etiqueta de la presencia; el consejo, una línea por editor. Los cambios de tamaño duran 250 ms.
//
//   ··12··╭──────────────────────────────╮
//         │ (AB)(CD)(EF)  4 más editando │  fondo Tokens::ambarSuave, borde Tokens::bordePresencia, radio 20
//         ╰──────────────────────────────╯
class APP_EXPORT OtrosEditando final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int margenTitulo = 12;
    static constexpr int radioAvatar = 12;
    static constexpr int solape = 6;
    static constexpr int maximoAvatares = 3;

    explicit OtrosEditando(QPointer<PresenciaEdicion> presencia, QWidget* padre = nullptr);

    const QList<EditorPresente>& otros() const { return _otros; }
    const QString& etiqueta() const { return _etiqueta; }
    // El ancho que tendrá cuando acabe de crecer o menguar.
    int anchoFinal() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void _alCambiar();
    int _anchoPara(const QList<EditorPresente>& otros, const QString& etiqueta) const;

    QPointer<PresenciaEdicion> _presencia;
    QList<EditorPresente> _otros;
    QString _etiqueta;
    Animacion* _tamano;
    double _desde = 0;
    double _hasta = 0;
};
