#pragma once
// The settings the store loads and saves besides the fields of the main
// window: the explicit keys of the settings texts, the Google tokens of the
// calendar synchronisation, and the snapshots against which a save tells
// whether a row changed. One object of the model holds them
// (Contexte::Parametres()); the settings store fills it at loading and
// writes it back at saving.

#include <QDateTime>
#include <QString>
#include <QStringList>

// The token of the Google calendar sign-in, as the settings text stores it.
struct JetonGoogle {
  QString acces;
  QString rafraichissement;
  QDateTime expiration;
  QString type;
  QString complement;
};

struct EtatParametres {
  // Send mail directly through the desktop mail program (1), or show it first (0).
  int envoiDirectOutlook = 0;

  // Google calendar: the account, the calendar chosen, the calendars offered.
  QString compteGoogle;
  QString googleAgenda;
  QString agendaId;
  QStringList listeAgenda;
  QStringList listeAgendasIds;
  JetonGoogle jeton;

  // The export of the contacts to the desktop mail program: on (1) or off,
  // and when it last ran.
  int syncContMSO = 0;
  QDateTime lastSyncContMSO;

  // The user's own name and first name, as the templates' #monnom# and
  // #monprenom# show them.
  QString monNom;
  QString monPrenom;

  // Mail retrieval: TLS from the start; with TLS off the login still needs
  // STLS, and only pop3Clair lets it go in clear.
  bool sslPop3 = false;
  bool pop3Clair = false;

  // The texts of the shared and personal rows as last loaded or saved.
  QString publicsEnregistres;
  QString persoEnregistres;
};
