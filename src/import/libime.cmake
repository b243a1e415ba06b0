# fcitx 5's binary tables are read with libime's own table library.
