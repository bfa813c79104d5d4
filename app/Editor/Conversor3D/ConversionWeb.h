#pragma once

#include "Plataforma/Conversor3D/ServidorConversion3D.h"

#include <QPointer>

#include <memory>

class VistaWeb;

// El trabajo de la conversión en página web: su servidor local y la vista web que carga la página. La vista
// se crea al iniciar y el diálogo la lleva dentro (visible, aunque no se vea): Chromium frena las páginas
// ocultas, así que además su ciclo de vida se mantiene activo.
class ConversionWeb : public Conversor3D::TrabajoConversion
{
public:
    ConversionWeb(Conversor3D::ServidorConversion3D::AlFase alFase, Conversor3D::CalidadConversion calidad,
                  bool es3dm, int nivel, QString entrada);
    ~ConversionWeb() override;

    QCoro::Task<> iniciar() override;
    QCoro::Task<Conversor3D::ResultadoConversion> resultado() override;
    QWidget* vista() const override;
    QCoro::Task<> cerrar() override;

    Conversor3D::ServidorConversion3D* servidor() const { return _servidor.get(); }
    // La dirección de la página mientras el servidor escucha (vacía si no).
    QString direccion() const { return _direccion; }

private:
    std::unique_ptr<Conversor3D::ServidorConversion3D> _servidor;
    QPointer<VistaWeb> _vista;
    QString _direccion;
    bool _cerrado = false;
};
