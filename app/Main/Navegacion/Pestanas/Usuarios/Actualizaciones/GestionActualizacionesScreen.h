#pragma once

#include "app_export.h"

#include "ManualesVersion.h"

#include <QLayout>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AsignacionUsuarios;
class BrandAppBar;
class ClienteBackend;
class HistorialVersiones;
class QBoxLayout;
class QScrollArea;
class QStackedLayout;
class QVariantAnimation;
class TarjetaCanal;

// Disposición de un solo hijo que lo coloca sin cambiarlo y, tras colocarlo, avisa de su alto cuando no
// es el último avisado. El aviso llega después de la pasada de disposición, nunca dentro de ella.
class APP_EXPORT MedirAlto final : public QLayout
{
    Q_OBJECT
public:
    using AlCambiar = std::function<void(int alto)>;
    explicit MedirAlto(QWidget* hijo, AlCambiar alCambiar, QWidget* padre = nullptr);
    ~MedirAlto() override;

    void setAlCambiar(AlCambiar alCambiar) { _alCambiar = std::move(alCambiar); }

    void addItem(QLayoutItem* item) override;
    int count() const override { return _item ? 1 : 0; }
    QLayoutItem* itemAt(int indice) const override { return indice == 0 ? _item : nullptr; }
    QLayoutItem* takeAt(int indice) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int ancho) const override;
    void setGeometry(const QRect& r) override;

private:
    QLayoutItem* _item = nullptr;
    AlCambiar _alCambiar;
    std::optional<int> _ultimo;
};

// "Gestión de actualizaciones": las tarjetas de los canales estable y beta, el canal de cada usuario y el
// historial de versiones; los manuales se abren encima de la página, sin ruta nueva.
class APP_EXPORT GestionActualizacionesScreen final : public AbridorManual
{
    Q_OBJECT
public:
    static constexpr int anchoDosColumnas = 900;
    static constexpr int anchoLado = 1320;
    static constexpr int altoPanelInicial = 600;
    static constexpr int altoPanelEstrecho = 520;
    // Por debajo de este ancho, la barra compacta.
    static constexpr int anchoCompacto = 600;

    GestionActualizacionesScreen(ClienteBackend* cliente, std::function<void()> volver,
                                 QWidget* padre = nullptr);

    TarjetaCanal* tarjeta(const QString& canal) const;
    AsignacionUsuarios* panel() const { return _panel; }
    HistorialVersiones* historial() const { return _historial; }
    QWidget* bloqueTarjetas() const { return _bloque; }
    QScrollArea* pagina() const { return _desplazable; }
    BrandAppBar* barra() const { return _barra; }
    std::optional<int> altoMedido() const { return _altoMedido; }
    // El visor del manual abierto encima, o nada.
    QWidget* visorManual() const { return _visor.data(); }
    void cerrarManual();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _abrirManual(const QString& titulo, const QString& html);
    void _disponer();

    BrandAppBar* _barra = nullptr;
    QStackedLayout* _capas = nullptr;
    QScrollArea* _desplazable = nullptr;
    QWidget* _contenido = nullptr;
    QWidget* _arriba = nullptr;
    QWidget* _bloque = nullptr;
    TarjetaCanal* _estable = nullptr;
    TarjetaCanal* _beta = nullptr;
    AsignacionUsuarios* _panel = nullptr;
    HistorialVersiones* _historial = nullptr;
    QVariantAnimation* _animAlto = nullptr;
    QPointer<QWidget> _visor;
    std::optional<int> _altoMedido;
    int _modo = -1;
};
