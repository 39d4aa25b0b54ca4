#pragma once
// The frame of the calendar screen, apart from the widgets: its size and the
// stretch of its controls inside the main window, the logins it offers, the
// previous and next periods, and the font sizes that follow its width.

#include "agenda/TraceCalendrier.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Base;

namespace Calendrier {

// Sizes in twips of the main window M, its band T, the bottom bar B and, when
// it is loaded, the agenda panel A; W0 and H0 the screen's design size.
struct Fenetre {
  int largeur = 0;
  int hauteur = 0;
  int hauteurBandeau = 0;
  int hauteurBasDePage = 0;
  std::optional<int> largeurAgenda;
};

// The screen's size, and the ratios its controls' places and sizes are
// divided by (left and width by rW, top and height by rH).
struct Dimensions {
  int largeur = 0;
  int hauteur = 0;
  double rW = 1;
  double rH = 1;
};
Dimensions Dimensionner(const Fenetre& m, int largeurConception, int hauteurConception);
// The same stretch fitted to the client area the screen really has (its
// child window's frame and the free part of the main window take the rest):
// every control keeps its share of the width and of the height.
Dimensions AjusterALaPlace(const Dimensions& d, int largeur, int hauteur);

// Font sizes that follow the screen's width W (points).
inline int TaillePoliceBoutons(int largeur) { return int(largeur / 15000.0 * 11); }
inline int TaillePoliceTitre(int largeur) { return int(largeur / 15000.0 * 12); }
// Day names in 16 points on a screen wider than 18000 twips.
inline bool GrandsNomsDeJours(int largeur) { return largeur > 18000; }

// The consulted date moved one period back or on: 7 days in the week and the
// planning, a fixed 30 days in the month.
QDate PeriodeVoisine(const QDate& consultee, Vue vue, bool suivante);

// One login of the users list and its picture: 3 for the accounts "Systeme"
// and "Reprise", 2 for a woman's first name, 1 otherwise.
struct Utilisateur {
  QString nom;
  int image = 1;
};
struct ListeUtilisateurs {
  QList<Utilisateur> elements;
  int selection = -1;  // the (last) item of the current login
};
int ImageUtilisateur(const QString& nom);
// Without a service of the user's own, every login of the program's list;
// with one, the logins of the rows of Utilisateurs whose service the user may
// see, once per row.
ListeUtilisateurs ConstruireListeUtilisateurs(Base* base, const QString& monService, const QStringList& logins,
                                              const QString& login);
// The service written in a settings text ("MonService=" up to the line's end).
QString ServiceDesParametres(const QString& parametres);

}  // namespace Calendrier
