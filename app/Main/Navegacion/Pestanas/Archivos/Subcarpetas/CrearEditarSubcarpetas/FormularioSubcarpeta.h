#pragma once

#include "app_export.h"

#include "ReglasSubcarpeta.h"

#include <QPointer>
#include <QRgb>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <optional>

class AlmacenArchivos;
class QAbstractButton;
class QLineEdit;

// Una fila de muestras de color redondas (en varias líneas si no caben), de `diametro` px: la del color
// actual con un brillo rojo y una marca (negra sobre un color claro, blanca sobre uno oscuro); un color
// que no está en la fila no marca ninguna. `conBorde` da a cada muestra su borde gris fino.
class APP_EXPORT FilaMuestras final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int separacion = 8;

    FilaMuestras(std::span<const QRgb> colores, int diametro, std::function<bool(int)> conBorde,
                 QWidget* padre = nullptr);

    void fijarActual(quint32 color);
    quint32 actual() const { return _actual; }
    std::optional<int> marcada() const;
    int diametro() const { return _diametro; }
    QRgb color(int indice) const { return _colores[static_cast<std::size_t>(indice)]; }
    bool conBorde(int indice) const { return _conBorde(indice); }
    int cuantas() const { return static_cast<int>(_colores.size()); }
    QRect muestra(int indice) const;

    std::function<void(quint32)> alElegir;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    int _porLinea(int ancho) const;

    std::span<const QRgb> _colores;
    int _diametro;
    std::function<bool(int)> _conBorde;
    quint32 _actual = 0;
};

// El formulario de una subcarpeta, para crearla dentro de la carpeta que se recorre o para cambiarla: su
// nombre, su icono del catálogo (con el selector), el color del icono y el de su tesela, y si la ven por
// defecto los usuarios nuevos. El botón principal guarda: con el nombre en blanco cierra sin escribir;
// un fallo del backend se muestra en rojo y el formulario sigue abierto con lo escrito.
//
//   ┌──────────────────────────────────────────┐
//   │ Nueva subcarpeta                     [×] │ cabecera en el acento
//   ├──────────────────────────────────────────┤
//   │ Nombre                                   │ cuerpo que se desplaza
//   │ [Ej: Contratos 2025                    ] │
//   │ Icono                                    │
//   │ [▣ Seleccionar icono…                 ▾] │
//   │ ──────────────────────────────────────── │
//   │ Color del icono      │ Fondo del icono   │ muestras de 28 (26 compacto)
//   │ ○ ○ ● ○ ○ ○          │ ● ○ ○ ○ ○ ○       │
//   │ ○ ○ ○ ○ ○ ○          │ ○ ○ ○ ○ ○ ○       │
//   │ ──────────────────────────────────────── │
//   │ ┌ Visible por defecto              (●) ┐ │
//   │ └ Los usuarios nuevos veran…           ┘ │
//   ├──────────────────────────────────────────┤
//   │ [▣]                  Cancelar  [+ Crear] │ vista previa de la tesela
//   └──────────────────────────────────────────┘
class APP_EXPORT FormularioSubcarpeta final : public QWidget
{
    Q_OBJECT
public:
    // `carpetaId`: la carpeta que se recorre (la madre de una nueva); `subcarpeta`: la fila que se edita.
    FormularioSubcarpeta(AlmacenArchivos* almacen, QString carpetaId,
                         std::optional<nlohmann::ordered_json> subcarpeta, QSize ventana,
                         QWidget* padre = nullptr);

    bool edicion() const { return _subcarpeta.has_value(); }
    bool compacto() const { return _compacto; }
    bool guardando() const { return _guardando; }
    const ReglasSubcarpeta::Valores& valores() const { return _valores; }
    QLineEdit* campoNombre() const { return _nombre; }
    QAbstractButton* selectorIcono() const { return _selector; }
    FilaMuestras* muestrasIcono() const { return _muestrasIcono; }
    FilaMuestras* muestrasFondo() const { return _muestrasFondo; }
    QAbstractButton* interruptor() const { return _interruptor; }
    QAbstractButton* botonPrincipal() const { return _principal; }
    QAbstractButton* botonCancelar() const { return _cancelar; }
    QAbstractButton* botonCerrar() const { return _cerrar; }
    QWidget* vistaPrevia() const { return _vistaPrevia; }
    QSize tamanoDialogo(QSize ventana) const;

    void fijarIcono(IconoMaterial icono);
    void fijarColorIcono(quint32 color);
    void fijarColorFondo(quint32 color);
    QCoro::Task<> abrirSelector();
    QCoro::Task<> guardar();

signals:
    // Un guardado acabó: `escrito` si el backend lo hizo (el diálogo se cierra) o no (sigue abierto).
    void guardadoTerminado(bool escrito);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void _construir();
    QWidget* _bloqueColores(QWidget* padre);
    QWidget* _cajaVisible(QWidget* padre);
    void _actualizar();
    void _cerrarCon(bool escrito);

    QPointer<AlmacenArchivos> _almacen;
    QString _carpetaId;
    std::optional<nlohmann::ordered_json> _subcarpeta;
    ReglasSubcarpeta::Valores _valores;
    bool _compacto = false;
    bool _guardando = false;
    bool _eligiendo = false;
    // Una misma creación reintentada no hace otra carpeta.
    QUuid _clave = QUuid::createUuid();
    QLineEdit* _nombre = nullptr;
    QAbstractButton* _selector = nullptr;
    FilaMuestras* _muestrasIcono = nullptr;
    FilaMuestras* _muestrasFondo = nullptr;
    QAbstractButton* _interruptor = nullptr;
    QAbstractButton* _principal = nullptr;
    QAbstractButton* _cancelar = nullptr;
    QAbstractButton* _cerrar = nullptr;
    QWidget* _vistaPrevia = nullptr;
    QWidget* _cuerpo = nullptr;
};

// Abre el formulario de una subcarpeta de `carpetaId` (nueva, o `subcarpetaExistente`) y espera: verdadero
// si creó o cambió la subcarpeta, falso si se cerró sin escribir.
APP_EXPORT QCoro::Task<bool>
crearSubcarpeta(QString carpetaId, QWidget* contexto, AlmacenArchivos* almacen,
                std::optional<nlohmann::ordered_json> subcarpetaExistente = std::nullopt);
