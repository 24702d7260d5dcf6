// Placeholder so the library has a source until its units land; remove when adding the first unit.
