/*
 * Holds one process-wide queue of views waiting to be refreshed, drained by Executer from a
 * zero-delay timer or a direct call. m_demande limits a view to one entry, prevue allows one
 * pending timer, and enCours one running loop. No lock is taken, so the queue belongs to a single
 * thread.
 */
#include "core/Rafraichissement.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

struct FileRafraichissements {
  QList<Rafraichissement*> demandes;
  bool enCours = false;
  bool prevue = false;

  static FileRafraichissements& Instance() {
    static FileRafraichissements file;
    return file;
  }

  void Prevoir() {
    // Without an application object the request stays queued until Executer is called directly.
    if (prevue || !QCoreApplication::instance()) return;
    prevue = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
      Instance().prevue = false;
      Rafraichissement::Executer();
    });
  }

  // The first view asked for, by rank then by order of asking.
  Rafraichissement* Suivante() {
    if (demandes.isEmpty()) return nullptr;
    // min_element returns the earliest of equals, which keeps the order of asking: Finance, Fiche,
    // Agenda leave as Fiche, Agenda, Finance.
    const auto premiere = std::min_element(demandes.begin(), demandes.end(), [](const Rafraichissement* a, const Rafraichissement* b) {
      return a->Rang() < b->Rang();
    });
    Rafraichissement* vue = *premiere;
    demandes.erase(premiere);
    return vue;
  }
};

Rafraichissement::Rafraichissement(RangVue rang, std::function<void()> faire) : m_rang(rang), m_faire(std::move(faire)) {}

// The queue holds bare pointers, so a view must leave it before it dies.
Rafraichissement::~Rafraichissement() { FileRafraichissements::Instance().demandes.removeAll(this); }

void Rafraichissement::Demander() {
  FileRafraichissements& file = FileRafraichissements::Instance();
  if (m_demande) return;
  m_demande = true;
  file.demandes.append(this);
  if (!file.enCours) file.Prevoir();
}

void Rafraichissement::Executer() {
  FileRafraichissements& file = FileRafraichissements::Instance();
  // A refresh that lets events pass must not start the others inside it:
  // they run after it, from this loop.
  if (file.enCours) return;
  file.enCours = true;
  while (Rafraichissement* vue = file.Suivante()) {
    // Cleared before the call, so that a view asking again during its own refresh is queued again.
    vue->m_demande = false;
    if (vue->m_faire) vue->m_faire();
  }
  file.enCours = false;
}
