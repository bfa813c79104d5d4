#pragma once

#include "app_export.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

#include <QCoroTask>

#include <optional>

class QPainter;

// Foto redonda de una cuenta guardada, o su inicial mientras la foto llega o si no se puede cargar.
// Lo pinta quien lo contiene (la fila), dentro de su propia transformación; avisa con `cambiado`
// cuando llega la foto.
class APP_EXPORT AvatarCuenta : public QObject
{
    Q_OBJECT
public:
    static constexpr double diametro = 34;
    // Anchura a la que se decodifica la foto.
    static constexpr int anchoDecodificado = 68;

    AvatarCuenta(std::optional<QString> imagen, QString letra, QObject* padre = nullptr);

    QString letra() const { return _letra; }
    // Ya se muestra la foto (no la inicial).
    bool conFoto() const { return !_foto.isNull(); }

    // Pinta el avatar en el círculo dado (`diametro` de lado), con su anillo blanco y su sombra.
    void pintar(QPainter& pintor, const QRectF& circulo) const;

signals:
    void cambiado();

private:
    QCoro::Task<> cargar(QString url);
    void _iniciales(QPainter& pintor, const QRectF& circulo) const;

    QString _letra;
    QImage _foto;
};
