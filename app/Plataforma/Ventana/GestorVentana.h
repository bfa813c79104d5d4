#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <vector>

class QWidget;

// Gestión de la ventana principal: tamaño, centrado, título, mostrar, foco, maximizar, salir de
// pantalla completa y restaurar; y un gancho de cierre que retrasa el cierre mientras corre
// trabajo asíncrono, como mucho `limiteCierre`.
class APP_EXPORT GestorVentana : public QObject
{
    Q_OBJECT
public:
    // Trabajo que corre al pedir el cierre. Debe devolver una tarea (no ser una lambda con
    // capturas que sea ella misma la corrutina).
    using TrabajoCierre = std::function<QCoro::Task<>()>;

    explicit GestorVentana(QWidget* ventana, QObject* padre = nullptr);
    ~GestorVentana() override;

    // Gestor de la ventana principal de la aplicación (nullptr hasta que se crea uno con `instalar`).
    static GestorVentana* principal();
    static void setPrincipal(GestorVentana* gestor);

    QWidget* ventana() const { return _ventana; }

    // Espera a que la ventana nativa exista. Reanuda en el hilo de la interfaz.
    QCoro::Task<> esperarLista();
    void setTamano(QSize tamano);
    // Centra la ventana en la pantalla en que está (o la principal).
    void centrar();
    void setTitulo(const QString& titulo);
    void mostrar();
    void enfocar();
    void maximizar();
    void salirPantallaCompleta();
    // Quita maximizado y minimizado.
    void restaurar();
    bool maximizada() const;
    bool pantallaCompleta() const;
    bool minimizada() const;

    // Añade un trabajo que corre, junto a los demás, cuando se pide cerrar la ventana; el cierre
    // espera a que acaben todos o a `limiteCierre`. El trabajo vive mientras viva `dueno`.
    void alCerrar(QObject* dueno, TrabajoCierre trabajo);
    void setLimiteCierre(std::chrono::milliseconds limite) { _limiteCierre = limite; }
    std::chrono::milliseconds limiteCierre() const { return _limiteCierre; }
    bool cerrando() const { return _cerrando; }

signals:
    // La ventana se cierra de verdad (tras los trabajos de cierre).
    void cerrada();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QCoro::Task<> ejecutarCierre();
    void terminarCierre(bool completos);

    struct Trabajo
    {
        QPointer<QObject> dueno;
        TrabajoCierre trabajo;
    };
    QPointer<QWidget> _ventana;
    std::vector<Trabajo> _trabajos;
    std::chrono::milliseconds _limiteCierre{2000};
    bool _cerrando = false;
    bool _permitirCierre = false;
};
