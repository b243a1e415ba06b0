// The windows are being built; the program shows a plain window until then.
