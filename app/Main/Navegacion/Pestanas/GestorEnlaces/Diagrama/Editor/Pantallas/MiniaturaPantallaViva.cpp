#include "MiniaturaPantallaViva.h"

#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QPainter>

MiniaturaPantallaViva::MiniaturaPantallaViva(const PantallaDiagrama& pantalla,
                                             std::function<void()> alCambiar, QObject* padre)
    : QObject(padre), _mostrada(pantalla), _ultima(pantalla), _alCambiar(std::move(alCambiar)),
      _desde(Reloj::actual().monotonoMs()), _reconstrucciones(1)
{}

MiniaturaPantallaViva::~MiniaturaPantallaViva()
{
    if (_temporizador != 0)
        Reloj::actual().cancelar(_temporizador);
}

bool MiniaturaPantallaViva::misma(const PantallaDiagrama& a, const PantallaDiagrama& b)
{
    return a.elementos().constData() == b.elementos().constData() &&
           a.elementos().size() == b.elementos().size() && a.fondo() == b.fondo() && a.tamano() == b.tamano();
}

void MiniaturaPantallaViva::poner(const PantallaDiagrama& pantalla)
{
    _ultima = pantalla;
    if (misma(pantalla, _mostrada)) {
        if (_temporizador != 0) {
            Reloj::actual().cancelar(_temporizador);
            _temporizador = 0;
        }
        return;
    }
    const auto resto = intervalo - (Reloj::actual().monotonoMs() - _desde);
    if (resto <= std::chrono::milliseconds(0)) {
        reconstruir();
        return;
    }
    if (_temporizador != 0)
        return;
    _temporizador = Reloj::actual().programar(resto, this, [this] {
        _temporizador = 0;
        if (!misma(_ultima, _mostrada))
            reconstruir();
    });
}

void MiniaturaPantallaViva::reconstruir()
{
    if (_temporizador != 0) {
        Reloj::actual().cancelar(_temporizador);
        _temporizador = 0;
    }
    _mostrada = _ultima;
    _desde = Reloj::actual().monotonoMs();
    ++_reconstrucciones;
    _sucia = true;
    if (_alCambiar)
        _alCambiar();
}

void MiniaturaPantallaViva::pintar(QPainter& pintor, const QRectF& caja, double escalaDispositivo)
{
    const QSize tam = (caja.size() * escalaDispositivo).toSize();
    if (tam.isEmpty())
        return;
    if (_sucia || _imagen.size() != tam) {
        _imagen = miniaturaPantalla(_mostrada, tam);
        _imagen.setDevicePixelRatio(escalaDispositivo);
        _sucia = false;
        ++_dibujos;
    }
    pintor.drawImage(caja.topLeft(), _imagen);
}
