#pragma once

#include "app_export.h"

#include "FormulariosPendientesRepositorio.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/EnvioFormulario.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormularioDinamico.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class CampoFirma;
class CampoValidado;
class QPushButton;

// El formulario con que el receptor de uno de dos partes completa los campos que le tocan: lo del emisor se
// ve bloqueado, lo suyo en marcos azules con las entradas del formulario que se rellena (sin el indicador
// global de firma). Al enviar sube sus archivos y firmas bajo "receptor_", guarda su parte en la misma fila
// ("pendiente") y espera a `onEnviado`, que procesa y avisa. No guarda borrador.
class APP_EXPORT FormularioReceptor : public QWidget
{
    Q_OBJECT
public:
    FormularioReceptor(BorradorPendiente pendiente, FormulariosPendientesRepositorio* repositorio,
                       std::function<void()> onVolver, std::function<QCoro::Task<>()> onEnviado,
                       QWidget* padre = nullptr);
    ~FormularioReceptor() override;

    const BorradorPendiente& pendiente() const { return _pendiente; }
    // El formulario de la fila tal como lo ve el envío (de dos partes, con las secciones recibidas).
    const FormularioPublicado& formulario() const { return _formulario; }

    void setTexto(const QString& id, const QString& texto);
    QString texto(const QString& id) const { return _valores.textos.value(id); }
    void setInterruptor(const QString& id, bool encendido);
    void setOpcion(const QString& id, const QString& opcion);
    void setFirma(const QString& id, const QByteArray& png);
    // Añade los archivos de `rutas` que no pasan de 10 MB (los demás, con su aviso).
    void anadirArchivos(const QString& id, const QStringList& rutas);
    void quitarArchivo(const QString& id, int posicion);
    const EnvioFormulario::Valores& valores() const { return _valores; }

    bool enviando() const { return _enviando; }
    QString labelBoton() const;
    QPushButton* botonEnviar() const { return _boton; }
    // La entrada (o el campo de lectura) de un elemento: nombre de objeto "campo_<id>".
    QWidget* campo(const QString& id) const;
    bool validar();
    int _contarAdjuntosReceptor() const;
    QCoro::Task<> _enviarFormulario();
    // Quien sube los adjuntos; sin él, el cubo del cliente del repositorio.
    void setSubidor(std::shared_ptr<SubidorAdjuntos> subidor) { _subidor = std::move(subidor); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    QWidget* _campoLecturaEmisor(const ElementoPublicado& e);
    QWidget* _campoReceptor(const ElementoPublicado& e);
    QWidget* _campoSegunTipo(const ElementoPublicado& e);
    QWidget* listaArchivos(const ElementoPublicado& e);
    void actualizarBoton();
    void reconstruirArchivos(const QString& id);

    BorradorPendiente _pendiente;
    FormularioPublicado _formulario;
    QPointer<FormulariosPendientesRepositorio> _repositorio;
    std::function<void()> _onVolver;
    std::function<QCoro::Task<>()> _onEnviado;
    std::shared_ptr<SubidorAdjuntos> _subidor;
    EnvioFormulario::Valores _valores;
    bool _enviando = false;
    std::optional<int> _subidos;
    std::optional<int> _total;
    QHash<QString, QPointer<QWidget>> _campos;
    QHash<QString, QPointer<CampoValidado>> _validados;
    QHash<QString, QPointer<QWidget>> _listasArchivos;
    QPushButton* _boton = nullptr;
};
