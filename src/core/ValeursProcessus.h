#pragma once
// Process-wide values that the settings store loads and saves besides the
// fields of the main window: the explicit keys of the settings texts, the
// Google tokens of the calendar synchronisation, and the snapshots against
// which a save tells whether a row changed.

#include <QDateTime>
#include <QString>
#include <QStringList>

// Send mail directly through the desktop mail program.
inline int EnvoiDirectOutlook = 0;
inline QString GoogleAgenda;
inline QString AgendaId;
inline QStringList ListeAgenda;
inline QStringList ListeAgendasIds;
inline QString JetonAccesGoogle;
inline QString JetonRafraichissementGoogle;
inline QDateTime ExpirationJetonGoogle;
inline QString TypeJetonGoogle;
inline QString ComplementJetonGoogle;
inline int SyncContMSO = 0;
inline QDateTime LastSyncContMSO;
inline QString MonNomCourant;
inline QString MonPrenomCourant;

inline QString ParamsPublicsEnregistres;
inline QString ParamsPersoEnregistres;

// Values that the mail-retrieval window and the calendar sign-in window show.
struct EtatFormRecupMails {
  static inline bool SSLPop3 = false;
  // With TLS off the login still needs STLS; only this lets it go in clear.
  static inline bool Pop3Clair = false;
};
struct EtatForm2 {
  static inline QString CompteGoogle;
};

inline void ReinitialiserValeursProcessus() {
  EnvoiDirectOutlook = 0;
  GoogleAgenda.clear();
  AgendaId.clear();
  ListeAgenda.clear();
  ListeAgendasIds.clear();
  JetonAccesGoogle.clear();
  JetonRafraichissementGoogle.clear();
  ExpirationJetonGoogle = QDateTime();
  TypeJetonGoogle.clear();
  ComplementJetonGoogle.clear();
  SyncContMSO = 0;
  LastSyncContMSO = QDateTime();
  MonNomCourant.clear();
  MonPrenomCourant.clear();
  ParamsPublicsEnregistres.clear();
  ParamsPersoEnregistres.clear();
  EtatFormRecupMails::SSLPop3 = false;
  EtatFormRecupMails::Pop3Clair = false;
  EtatForm2::CompteGoogle.clear();
}
