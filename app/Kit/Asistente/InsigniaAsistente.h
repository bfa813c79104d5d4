#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QImage>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class Animacion;

// Insignia redonda de 50 × 50 de las cabeceras flotantes: una imagen, las iniciales de un nombre o
// un icono sobre un disco con degradado, rodeados por un anillo de progreso.
class APP_EXPORT InsigniaAsistente : public QWidget
{
    Q_OBJECT
public:
    InsigniaAsistente(QString nombre, QColor color, double progreso, IconoMaterial icono,
                      std::optional<QString> urlImagen = std::nullopt,
                      std::optional<QImage> imagen = std::nullopt, QWidget* padre = nullptr);
    ~InsigniaAsistente() override;

    // Nuevas entradas (la insignia anima color, contenido y anillo hacia ellas).
    void actualizar(QString nombre, QColor color, double progreso, IconoMaterial icono,
                    std::optional<QString> urlImagen = std::nullopt,
                    std::optional<QImage> imagen = std::nullopt);

    // Iniciales que muestra la insignia para un texto: dos letras, una palabra o nada.
    static QString iniciales(const QString& texto);

    // Lo que se ve ahora en el disco.
    enum class Contenido
    {
        Ninguno,
        Imagen,
        Iniciales,
        Icono,
        IconoPleno
    };
    Contenido contenido() const { return _contenido; }
    double progresoMostrado() const;

    QSize sizeHint() const override { return {50, 50}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void elegirContenido(bool animar);
    QCoro::Task<> cargarUrl(QString url);
    void pintarContenido(QPainter& pintor, Contenido contenido, const QImage& imagen, const QString& texto,
                         double opacidad, double escala) const;

    QString _nombre;
    QColor _color;
    QColor _colorAnterior;
    double _progreso = 0;
    double _progresoAnterior = 0;
    IconoMaterial _icono;
    std::optional<QString> _urlImagen;
    std::optional<QImage> _imagen;
    QImage _imagenRed;
    bool _fallaRed = false;
    // Cuenta las cargas de imagen pedidas: solo la última se muestra.
    quint64 _cargaImagen = 0;

    Contenido _contenido = Contenido::Ninguno;
    Contenido _contenidoSaliente = Contenido::Ninguno;
    QImage _imagenSaliente;
    QString _textoSaliente;
    QImage _imagenVista;
    QString _textoVisto;

    Animacion* _animColor;
    Animacion* _animContenido;
    Animacion* _animAnillo;
};
