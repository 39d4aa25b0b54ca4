#pragma once
// The one-second heartbeat of the main window: ends the process once the
// quit flag is set and, in the interactive instance, drives the periodic
// work (reminders, background instance, calendar synchronisations, the
// outside synchronisation program, icon bar, change signal).

class FenetrePrincipale;

class CycleMinuterie {
 public:
  explicit CycleMinuterie(FenetrePrincipale& fenetre) : m_fenetre(fenetre) {}

  // One tick of the timer.
  void Tic();
  int CompteurSecondes() const { return m_compteur; }

 private:
  bool PorteOuverte() const;
  void EtapeDesMilleTics();
  void EtapeSynchronisation();

  FenetrePrincipale& m_fenetre;
  int m_compteur = 0;
  int m_relanceListe = -1;  // count at which the company list reloads after a synchronisation
};
