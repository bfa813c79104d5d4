/*
 * Turns what a callback returns into the state shown by VistaValorViva, once on construction and
 * again whenever calcular runs. Without a callback the current state is kept.
 */
#include "CalculadoVivo.h"

#include "Plataforma/Toolkit/Reloj.h"

using namespace Qt::StringLiterals;

CalculadoVivo::CalculadoVivo(std::shared_ptr<const ElementoParametro> elemento, Fuente fuente)
    : VistaValorViva(std::move(elemento)), _fuente(std::move(fuente))
{
    fijar(calcular(), Reloj::actual().monotonoMs().count());
}

VistaValorViva::Estado CalculadoVivo::estadoDe(const Datos& datos)
{
    Estado e;
    e.valor = datos.valor;
    if (datos.texto) {
        e.forma = Forma::valor;
        e.texto = *datos.texto;
    } else if (!datos.cargando) {
        // Loading without text skips this branch and leaves forma at its default.
        e.forma = Forma::marcador;
        e.texto = u"—"_s;
    }
    return e;
}

VistaValorViva::Estado CalculadoVivo::calcular() const
{
    return _fuente ? estadoDe(_fuente()) : estado();
}
