#pragma once
// The assistant's creation of the company typed on its manual panel.

class QWidget;

// Reads the panel's boxes, creates (or from the capture browser completes)
// the company, writes NumSoc and Resultat, and rebuilds the company tree
// of a companies screen that shows fewer than 1000 entries.
void CreerSocieteSaisie(QWidget& assistant);
